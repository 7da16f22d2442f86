/*
 * Reads a JSON list into pairs of tag and clip, copies these into a lookup table when the manager
 * wakes, and plays clips from that table by tag. The static calls go from PlayAudio through
 * GetClip to the registered manager. Awake is the one place that fills the table, so `library`
 * must be set before it runs.
 */
#include "screen_flow/AudioManager.h"

#include <fmt/format.h>

#include "art/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Find.h"

namespace Valdrin::Audio {

AudioLibrary AudioLibrary::FromJson(const Engine::Json::Value& value, const Art::SoundBank& bank,
                                    std::string_view source) {
    Engine::Json::AsObject(value, "AudioLibrary");
    AudioLibrary library;
    const Engine::Json::Value* objects = Engine::Json::Find(value, "Objects");
    // A missing or null list counts as an empty library, not as an error.
    if (objects == nullptr || objects->is_null())
        return library;
    for (const auto& item : Engine::Json::AsArray(*objects, "Objects")) {
        Engine::Json::AsObject(item, "AudioObject");
        const std::int32_t tag = Engine::Json::ReadInt32(item, "Tag");
        // FAILED is the highest tag, so 0 to 4 pass while -1 or 5 throws. A tag added after FAILED
        // needs this bound moved with it.
        if (tag < 0 || tag > static_cast<std::int32_t>(AudioTag::FAILED))
            throw Engine::Json::ReadError(fmt::format("Unknown audio tag: {0}", tag));
        const std::string clipId = Engine::Json::ReadString(item, "AudioClip");
        auto clip = bank.Clip(clipId);
        if (!clip) {
            Engine::LogError(fmt::format("Audio library \"{0}\": no sound \"{1}\" for tag {2}.",
                                         source, clipId, tag));
            continue;
        }
        library.Objects.push_back({static_cast<AudioTag>(tag), std::move(clip)});
    }
    return library;
}

AudioLibrary AudioLibrary::LoadFromResources(const Art::SoundBank& bank, std::string_view path) {
    const auto text = Engine::Resources::LoadText(path);
    if (!text) {
        Engine::LogError(fmt::format("Audio library \"{0}\" not found.", path));
        return {};
    }
    // Reading is all or nothing for malformed data: if the third entry has a bad tag, the two good
    // ones before it are dropped as well.
    try {
        return FromJson(Engine::Json::Parse(*text), bank, path);
    } catch (const std::exception& e) {
        Engine::LogError(fmt::format("Audio library \"{0}\" cannot be read: {1}", path, e.what()));
        return {};
    }
}

AudioManager* AudioManager::Instance() {
    return Engine::FindCachedObjectOfType(instance);
}

void AudioManager::Awake() {
    // Instance() may have registered this very object before it woke, hence the comparison with
    // `this`: without it the manager would destroy itself. A real duplicate returns before
    // Initialize and takes its whole scene object with it.
    if (AudioManager* live = instance.Get(); live != nullptr && live != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Initialize();
    Engine::DontDestroyOnLoad(gameObject());
}

void AudioManager::OnDestroy() {
    // A duplicate being destroyed must leave the first manager's registration alone.
    if (instance.Get() == this)
        instance.Reset();
}

void AudioManager::Initialize() {
    if (!library)
        return;
    for (const AudioLibrary::AudioObject& object : library->Objects) {
        // The first entry of a tag wins. With tags 0, 1, 0, 2 the table ends up with 0 and 1, and
        // tag 2 stays silent although its entry is sound.
        if (!audioClips->emplace(object.Tag, object.AudioClip).second) {
            Engine::LogError(fmt::format(
                "Audio library has a second entry for tag {0}; the entries from there on are not "
                "loaded.",
                static_cast<int>(object.Tag)));
            return;
        }
    }
}

std::shared_ptr<const Engine::AudioClip> AudioManager::GetClip(AudioTag audioTag) {
    AudioManager* manager = Instance();
    if (manager == nullptr) {
        Engine::LogError("AudioManager instance is missing.");
        return nullptr;
    }
    auto it = manager->audioClips->find(audioTag);
    // An entry can exist with a null clip when the library was filled by code and not by FromJson,
    // so both cases count as missing.
    if (it == manager->audioClips->end() || !it->second) {
        Engine::LogError(fmt::format("No sound for audio tag {0}.", static_cast<int>(audioTag)));
        return nullptr;
    }
    return it->second;
}

void AudioManager::PlayAudio(AudioTag audioTag) {
    auto clip = GetClip(audioTag);
    if (!clip)
        return;
    // Without a main camera the sound plays at the world origin.
    const Engine::Camera* camera = Engine::Camera::Main();
    const Engine::Vector3 at =
        camera != nullptr ? camera->transform().GetPosition() : Engine::Vector3::Zero();
    Engine::Audio::PlayClipAtPoint(std::move(clip), at, 1.0f);
}

}  // namespace Valdrin::Audio
