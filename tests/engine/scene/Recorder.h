#pragma once
// A component that writes each lifecycle hook it receives into a shared journal as
// "<label>.<Hook>", so tests can assert on exact orders.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace TestScene {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Engine::Cloneable<Recorder> {
public:
    explicit Recorder(std::string label = "r") : label(std::move(label)) {}
    std::string label;
    bool recordUpdates = true;
    int updates = 0;
    int lateUpdates = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (recordUpdates)
            Note("Update");
    }
    void LateUpdate() override {
        ++lateUpdates;
        if (recordUpdates)
            Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};

// Takes the journal's content and clears it.
inline std::vector<std::string> TakeJournal() {
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
}

}  // namespace TestScene
