/*
 * Lends out pieces from a pool with one queue per denomination and lays an amount out in the
 * wallet or the drop zone. A showing first takes back what was handed out before, then draws idle
 * pieces for each entry of the breakdown, copies the template when none are left, and passes the
 * batch to the chosen side. Handed-out pieces return to their queues through the hide step, which
 * empties both records before it switches the pieces off. The queues are built on waking.
 */
#include "cash/MoneyPieceManager.h"

#include <stdexcept>
#include <utility>

#include "cash/MoneyDropZone.h"
#include "cash/MoneyPiece.h"
#include "cash/Placement.h"
#include "cash/Wallet.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"

namespace Money {

using Valdrin::General::Position;
using Valdrin::General::ShowMoneyInfo;

namespace {
Engine::Ref<MoneyPieceManager>& Registered() {
    static Engine::Ref<MoneyPieceManager> instance;
    return instance;
}
}  // namespace

// The queues and the list of handed-out pieces are left out; a copy builds its own queues from the
// templates when it wakes.
MoneyPieceManager::MoneyPieceManager(const MoneyPieceManager& other)
    : Engine::Cloneable<MoneyPieceManager>(other),
      moneyTemplates(other.moneyTemplates),
      moneyParent(other.moneyParent),
      canvas(other.canvas) {}

Engine::Ref<MoneyPieceManager> MoneyPieceManager::Instance() {
    return Engine::FindCachedObjectOfType(Registered());
}

void MoneyPieceManager::Awake() {
    Registered() = this;
    Initialize();
}

void MoneyPieceManager::OnDestroy() {
    // Only the registered pool clears the registration, so one that woke later stays reachable.
    if (Registered().Get() == this)
        Registered().Reset();
}

void MoneyPieceManager::Initialize() {
    queues.clear();
    activeMoneyObjects.clear();
    for (size_t i = 0; i < moneyTemplates.size(); ++i) {
        MoneyPiece* piece = moneyTemplates[i].Get();
        // A missing template costs only its own denomination: it gets no queue, and a showing that
        // asks for it logs a warning and goes on with the rest.
        if (piece == nullptr) {
            Engine::LogError("MoneyPieceManager: template piece " + std::to_string(i) +
                             " is missing.");
            continue;
        }
        const MoneyDenomination& denomination = piece->MoneyDenomination();
        // Lookup stops at the first match, so a second queue for the same denomination would never
        // be reached.
        if (FindQueue(denomination) != nullptr)
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        denomination.Name());
        Queue& queue = queues.emplace_back();
        queue.denomination = denomination;
        queue.templateObject = &piece->gameObject();
        // The template is itself the first piece to be lent. Showing three 2 euro coins for the
        // first time uses the template and two copies, which brings the count of made pieces to 3.
        queue.idle.emplace_back(&piece->gameObject());
        queue.made = 1;
        piece->gameObject().SetActive(false);
        InitializePiece(*piece);
    }
}

void MoneyPieceManager::InitializePiece(MoneyPiece& piece) {
    // The piece keeps the wallet and zone found at this moment. Either may be null; its area is
    // then null as well.
    piece.Initialize(canvas.Get(), moneyParent.Get(), Wallet::Instance().Get(),
                     MoneyDropZone::Instance().Get());
}

void MoneyPieceManager::ShowMoney(const ShowMoneyInfo& showMoneyInfo) {
    HideAllMoney();
    Wallet* wallet = Wallet::Instance().Get();
    MoneyDropZone* zone = MoneyDropZone::Instance().Get();
    const bool toZone = showMoneyInfo.position == Position::DROPZONE;
    // Only the side being shown on has to exist. The previous amount is already hidden by now, so
    // a failure leaves nothing laid out.
    if (toZone ? zone == nullptr : wallet == nullptr) {
        Engine::LogError(toZone ? "MoneyPieceManager: no drop zone to show money in."
                                : "MoneyPieceManager: no wallet to show money in.");
        return;
    }
    // Taken out for the duration, so that a callback showing money again cannot change the
    // list being laid out.
    std::vector<MoneyPiece*> list = std::move(scratch);
    for (const DenominationCount& entry : showMoneyInfo.moneyBreakdown.Breakdown()) {
        const Queue* queue = FindQueue(entry.denomination);
        const Engine::SceneObject* templateObject = queue ? queue->templateObject.Get() : nullptr;
        if (templateObject == nullptr) {
            Engine::LogWarning("No prefab found for denomination: " + entry.denomination.Name());
            continue;
        }
        list.clear();
        for (int n = 0; n < entry.count; ++n) {
            MoneyPiece* piece = GetPooledMoney(entry.denomination, *templateObject);
            // A failed copy ends this denomination only; the pieces collected so far are still
            // laid out.
            if (piece == nullptr)
                break;
            // A reused piece may still carry a scale from the parent it was last shown under.
            piece->transform().localScale = {1.0f, 1.0f, 1.0f};
            list.push_back(piece);
            // Listed before the batch is passed on, so that a callback that hides all money finds
            // these pieces too.
            activeMoneyObjects.emplace_back(&piece->gameObject());
        }
        if (toZone)
            zone->AddMoney(list);
        else
            wallet->ShowMoney(list);
    }
    list.clear();
    // A nested showing may have left its own buffer here; the larger of the two is kept for the
    // next call.
    if (scratch.capacity() < list.capacity())
        scratch = std::move(list);
}

void MoneyPieceManager::HideAllMoney() {
    if (Wallet* wallet = Wallet::Instance().Get())
        wallet->ResetWallet();
    if (MoneyDropZone* zone = MoneyDropZone::Instance().Get())
        zone->ResetDropzone();
    // Moved out first, so a nested call finds an empty list and cannot put the same piece into its
    // queue twice.
    std::vector<Engine::Ref<Engine::SceneObject>> handedOut = std::move(activeMoneyObjects);
    activeMoneyObjects.clear();
    for (const Engine::Ref<Engine::SceneObject>& ref : handedOut) {
        Engine::SceneObject* object = ref.Get();
        if (object == nullptr)
            continue;
        MoneyPiece* piece = object->GetComponent<MoneyPiece>();
        // Taken back as it is: a drag in progress ends here, with the records already empty.
        if (piece != nullptr)
            piece->AbandonDrag();
        // Switching off an active piece runs its OnDisable, which would send a piece still being
        // dragged back to the zone or wallet and record it again. That is why the drag is dropped
        // before this.
        object->SetActive(false);
        if (piece == nullptr)
            continue;
        // Idle pieces wait under the pieces' parent, wherever they were shown last.
        if (Engine::SceneObject* parent = moneyParent.Get())
            Placement::MoveUnder(*object, *parent);
        QueueFor(piece->MoneyDenomination()).idle.emplace_back(object);
    }
    handedOut.clear();
    if (activeMoneyObjects.empty())
        activeMoneyObjects.swap(handedOut);  // keeps the capacity for the next showing
}

MoneyPiece* MoneyPieceManager::GetPooledMoney(const MoneyDenomination& denomination,
                                              const Engine::SceneObject& templateObject) {
    Queue& queue = QueueFor(denomination);
    // Pieces are taken from the front and returned at the back, so they take turns. Entries whose
    // object is gone are dropped on the way until a usable piece turns up or the queue is empty.
    while (!queue.idle.empty()) {
        Engine::SceneObject* object = queue.idle.front().Get();
        queue.idle.pop_front();
        if (object == nullptr) {
            --queue.made;  // destroyed from outside
            continue;
        }
        if (MoneyPiece* piece = object->GetComponent<MoneyPiece>())
            return piece;
    }
    Engine::SceneObject* parent = moneyParent.Get();
    Engine::SceneObject& copy = Engine::Instantiate(templateObject, parent);
    MoneyPiece* piece = copy.GetComponent<MoneyPiece>();
    // A copy without a piece is destroyed before it is counted, and the null tells the caller to
    // stop asking for this denomination.
    if (piece == nullptr) {
        Engine::LogError("MoneyPieceManager: the template of " + denomination.Name() +
                         " has no money piece.");
        Engine::Destroy(copy);
        return nullptr;
    }
    ++queue.made;
    // Only a new copy needs wiring here; idle pieces were wired when they joined the pool.
    InitializePiece(*piece);
    return piece;
}

int MoneyPieceManager::IdleCount(const MoneyDenomination& denomination) const {
    const Queue* queue = FindQueue(denomination);
    return queue ? static_cast<int>(queue->idle.size()) : 0;
}

int MoneyPieceManager::PieceCount(const MoneyDenomination& denomination) const {
    const Queue* queue = FindQueue(denomination);
    return queue ? queue->made : 0;
}

bool MoneyPieceManager::HasTemplate(const MoneyDenomination& denomination) const {
    const Queue* queue = FindQueue(denomination);
    // A queue alone is not enough: it may have been added for a returned piece without any
    // template, or its template may have been destroyed since.
    return queue != nullptr && queue->templateObject;
}

MoneyPieceManager::Queue* MoneyPieceManager::FindQueue(const MoneyDenomination& denomination) {
    for (Queue& queue : queues)
        if (queue.denomination == denomination)
            return &queue;
    return nullptr;
}

const MoneyPieceManager::Queue* MoneyPieceManager::FindQueue(
    const MoneyDenomination& denomination) const {
    // The cast only shares the search, which changes nothing, and the result goes out as a pointer
    // to const.
    return const_cast<MoneyPieceManager*>(this)->FindQueue(denomination);
}

MoneyPieceManager::Queue& MoneyPieceManager::QueueFor(const MoneyDenomination& denomination) {
    if (Queue* queue = FindQueue(denomination))
        return *queue;
    // An unknown denomination gets an empty queue with no template and a count of 0, so a returned
    // piece always has somewhere to wait.
    Queue& queue = queues.emplace_back();
    queue.denomination = denomination;
    return queue;
}

}  // namespace Money
