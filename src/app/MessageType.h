#pragma once
// The topics of the message bus. Only the scene topics have posters and listeners in this
// game; the rest are reserved numbers of the framework, kept so that no new topic reuses them.
//
// Arguments: ChangeScene, ChangeSceneStarted, AddScene, AddSceneStarted carry the scene name
// (std::string); ChangeSceneEnded carries success (bool); AddSceneEnded carries the scene name
// and success (std::string, bool).
namespace Corvex::Framework {

struct MessageType {
    static constexpr int ChangeScene = 10;
    static constexpr int ChangeSceneStarted = 11;
    static constexpr int ChangeSceneEnded = 12;
    static constexpr int AddScene = 13;
    static constexpr int AddSceneStarted = 14;
    static constexpr int AddSceneEnded = 15;

    static constexpr int SetPermissions = 20;

    static constexpr int PlayAudio = 30;
    static constexpr int StopAudio = 31;

    static constexpr int ImageLibraryReady = 40;
    static constexpr int AudioLibraryReady = 41;

    static constexpr int MenuMain = 50;
    static constexpr int MenuPostStory = 51;
    static constexpr int MenuShops = 52;
    static constexpr int MenuProducts = 53;

    static constexpr int OpenExcercise = 60;
    static constexpr int PressNumeric = 61;
    static constexpr int PressBack = 62;
    static constexpr int ShowNumpad = 63;
    static constexpr int HideNumpad = 64;
    static constexpr int CalculatePoints = 65;

    static constexpr int CreatedSphere = 100;
    static constexpr int ChangedSphere = 101;
    static constexpr int CreatedAsset = 102;
    static constexpr int DeleteAsset = 103;
    static constexpr int DeleteSphere = 104;

    static constexpr int SwitchToMoveGizmo = 200;
    static constexpr int SwitchToRotateGizmo = 201;
    static constexpr int SwitchToScaleGizmo = 202;
    static constexpr int ShowTransformGizmos = 203;
};

}  // namespace Corvex::Framework
