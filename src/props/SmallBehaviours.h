#pragma once
// Small behaviours that dress the scenes: things that turn, a busy indicator, forgetting the
// stored settings, quitting.
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Task.h"

// Turns its object about its own x, y and z axes by rotationPerSecond (degrees) x the frame
// time, every frame: a ceiling fan, a sweeping second hand.
//
// With stepSeconds above 0 it turns in steps instead, like a quartz clock's second hand: each
// stepSeconds of game time it turns by rotationPerSecond x stepSeconds at once. Between the
// steps nothing moves, so a frame loop at rest sleeps until the next one is due.
class ObjectRotator : public Engine::Cloneable<ObjectRotator> {
public:
    Engine::Vector3 rotationPerSecond;
    float stepSeconds = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> Steps();
};

// The busy indicator: turns its picture about its own z axis by 0.3 turns a second
// (108.00001 degrees, the single-precision product of 0.3 and 360), counter-clockwise.
class RotatingImage : public Engine::Cloneable<RotatingImage> {
public:
    static constexpr float DEGREES_PER_SECOND = 108.00001f;

protected:
    void Update() override;
};

// Forgets every stored setting (language, sign-in, chosen player) and writes the store out.
// It does nothing by being in a scene: a reset screen calls DeleteSettings once the player
// has confirmed. The saved game lives in files of its own and is never touched.
class DeleteStoredSettings : public Engine::Cloneable<DeleteStoredSettings> {
public:
    // Raised after the settings are gone (for whoever keeps sign-in elsewhere).
    Engine::Event<> onDeleted;

    void DeleteSettings();
};

// Ends the application (the action of every Quit button).
class ExitApp : public Engine::Cloneable<ExitApp> {
public:
    static void QuitApp();
};
