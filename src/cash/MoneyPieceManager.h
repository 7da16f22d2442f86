#pragma once
// The pool that owns every money piece of a scene. Each denomination has a first-in-first-out
// queue of idle (hidden) pieces, which starts with that denomination's template piece; showing
// money takes pieces from the queues (copying the template only when a queue is empty) and
// lays them out in the wallet or the drop zone, and hiding all money puts every piece handed
// out back. Pieces are never destroyed, so after the first payments showing money makes no
// new objects at all, and dragging never touches the pool.
//
// A piece is idle (inactive, in its queue, under the pieces' parent), or handed out (listed
// in ActiveMoneyObjects and recorded by the wallet or the zone) until the next HideAllMoney.
#include <deque>
#include <vector>

#include "cash/ShowMoneyInfo.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "money/MoneyDenomination.h"

namespace Money {

class MoneyPiece;

class MoneyPieceManager final : public Engine::Cloneable<MoneyPieceManager> {
public:
    // Scene data: one template piece per denomination (each deactivated at set-up, then the
    // first idle piece of its denomination), the node new pieces are made under, and the
    // canvas pieces are dragged on.
    std::vector<Engine::Ref<MoneyPiece>> moneyTemplates;
    Engine::Ref<Engine::SceneObject> moneyParent;
    Engine::Ref<Engine::UI::Canvas> canvas;

    MoneyPieceManager() = default;
    // A copy has the scene data and builds its own queues when it wakes.
    MoneyPieceManager(const MoneyPieceManager& other);

    // The registered manager; if none is, the first one among the loaded scene objects, which
    // is then registered. Null when there is none.
    static Engine::Ref<MoneyPieceManager> Instance();

    // Builds the queues from the templates (runs when the component wakes). A denomination
    // given twice stops it with std::invalid_argument; the templates before it stay set up.
    void Initialize();
    // Hides all money, then shows the breakdown at the given place. An entry without a
    // template is skipped with a warning.
    void ShowMoney(const Valdrin::General::ShowMoneyInfo& showMoneyInfo);
    // Empties the wallet's and the zone's records and returns every handed-out piece to its
    // queue.
    void HideAllMoney();

    // --- Reading the pool ---
    // Scene objects of the pieces handed out since the last hide, in the order handed out.
    const std::vector<Engine::Ref<Engine::SceneObject>>& ActiveMoneyObjects() const {
        return activeMoneyObjects;
    }
    int IdleCount(const MoneyDenomination& denomination) const;
    // Pieces of the denomination that exist (idle or handed out).
    int PieceCount(const MoneyDenomination& denomination) const;
    bool HasTemplate(const MoneyDenomination& denomination) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Queue {
        MoneyDenomination denomination;
        Engine::Ref<Engine::SceneObject> templateObject;  // null: no template (no new copies)
        std::deque<Engine::Ref<Engine::SceneObject>> idle;
        int made = 0;  // pieces of this denomination that exist
    };
    Queue* FindQueue(const MoneyDenomination& denomination);
    const Queue* FindQueue(const MoneyDenomination& denomination) const;
    Queue& QueueFor(const MoneyDenomination& denomination);
    // An idle piece of the denomination, or a new copy of its template; null when neither
    // can be had.
    MoneyPiece* GetPooledMoney(const MoneyDenomination& denomination,
                               const Engine::SceneObject& templateObject);
    void InitializePiece(MoneyPiece& piece);

    // moneyDenominationMap and moneyPool in one list, in template order.
    std::vector<Queue> queues;
    std::vector<Engine::Ref<Engine::SceneObject>> activeMoneyObjects;
    // Reused by every ShowMoney, so laying money out allocates nothing once warm.
    std::vector<MoneyPiece*> scratch;
};

}  // namespace Money
