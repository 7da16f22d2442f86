#pragma once
// Logs where the things a player presses and drags are on screen, once each has come to rest
// at a new place, so that tools driving the game with a real mouse (the end-to-end tests) can
// aim at them. Lines, in window pixels from the top left:
//   "Shown <name> at X,Y size WxH"          a watched element (buttons, the drop zone)
//   "Popup <title> <Left|Right> at X,Y"     a button of the large popup, grown in
//   "Wallet <sprite id> count N at X,Y" / "Wallet <sprite id> empty"   each slot's top piece
//   "Payment open cost N" / "Zone total N" / "Camera passes the laptop"
//   "Camera travel begins in frame N" / "Camera travel ends in frame N"   (Time::FrameCount)
//   "Game laid out for WxH"   once the elements above have been reported for a new window size
// An element is reported when its place has stayed the same for a frame (not while the
// camera travels or a panel slides), nothing covers the screen, and its place or line differs
// from what was reported last.
#include <map>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace Launch {

class GameLayoutReporter final : public Engine::Cloneable<GameLayoutReporter> {
public:
    // Set in the scene: the elements to report by their object's name.
    std::vector<Engine::Ref<Engine::SceneObject>> watched;

protected:
    void LateUpdate() override;

private:
    // True while a fade covers the screen or the camera travels.
    static bool Covered();
    struct Seen {
        Engine::Rect last;      // the place last frame
        Engine::Rect reported;  // the place logged last
        std::string line;       // and the line
        bool shown = false;     // logged while shown
        bool hadLast = false;
    };
    // Logs `line` when the element's place is stable and new; `rect` is its screen place.
    void Track(const std::string& key, bool active, const Engine::Rect& rect,
               const std::string& line);

    std::map<std::string, Seen> seen_;
    std::string paymentState_;
    int zoneTotal_ = -1;
    bool passingLaptop_ = false;
    bool travelling_ = false;
    bool unsettled_ = false;  // an element waits to be reported this frame
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
};

}  // namespace Launch
