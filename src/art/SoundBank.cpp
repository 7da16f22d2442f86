#include "art/SoundBank.h"

#include <future>
#include <mutex>

#include "engine/synth/Synth.h"

namespace Art {

using namespace Engine;

namespace {

// A soft chime: a sine with a quiet octave and a faint twelfth, struck and left to ring.
Note Chime(float start, float frequency, float amplitude, float ring) {
    Note n;
    n.wave = Waveform::Sine;
    n.start = start;
    n.hold = 0.0f;
    n.frequency = frequency;
    n.amplitude = amplitude;
    n.envelope = {0.004f, 0.0f, 1.0f, ring};
    n.partials = {{2.0f, 0.28f}, {3.0f, 0.08f}};
    return n;
}

PcmBuffer Finish(PcmBuffer pcm, float peak) {
    Normalize(pcm, peak);
    FadeEdges(pcm, 0.002f);
    return pcm;
}

}  // namespace

PcmBuffer SynthesiseClick(int sampleRate) {
    Note tick;
    tick.wave = Waveform::Noise;
    tick.hold = 0.0f;
    tick.amplitude = 0.8f;
    tick.lowPass = 3200.0f;
    tick.envelope = {0.0005f, 0.0f, 1.0f, 0.018f};
    tick.noiseSeed = 7;
    Note body;
    body.frequency = 1600.0f;
    body.endFrequency = 1200.0f;
    body.hold = 0.0f;
    body.amplitude = 0.5f;
    body.envelope = {0.001f, 0.0f, 1.0f, 0.035f};
    return Finish(RenderNotes({tick, body}, sampleRate, 0.01f), 0.45f);
}

PcmBuffer SynthesisePick(int sampleRate) {
    Note pluck;
    pluck.wave = Waveform::Triangle;
    pluck.frequency = 990.0f;
    pluck.endFrequency = 880.0f;
    pluck.hold = 0.03f;
    pluck.amplitude = 0.7f;
    pluck.lowPass = 4000.0f;
    pluck.envelope = {0.002f, 0.03f, 0.35f, 0.11f};
    pluck.partials = {{2.0f, 0.2f}};
    Note transient;
    transient.wave = Waveform::Noise;
    transient.hold = 0.0f;
    transient.amplitude = 0.25f;
    transient.lowPass = 6000.0f;
    transient.envelope = {0.0005f, 0.0f, 1.0f, 0.008f};
    transient.noiseSeed = 11;
    return Finish(RenderNotes({pluck, transient}, sampleRate, 0.01f), 0.55f);
}

PcmBuffer SynthesiseCorrect(int sampleRate) {
    // G5 then C6: a rising fourth, the familiar "well done".
    return Finish(RenderNotes({Chime(0.0f, MidiFrequency(79), 0.6f, 0.32f),
                               Chime(0.12f, MidiFrequency(84), 0.6f, 0.42f)},
                              sampleRate, 0.01f),
                  0.7f);
}

PcmBuffer SynthesisePerfect(int sampleRate) {
    // C6, E6, G6 rising, then a sparkle of soft high notes over the last one.
    std::vector<Note> notes{Chime(0.0f, MidiFrequency(84), 0.5f, 0.28f),
                            Chime(0.09f, MidiFrequency(88), 0.5f, 0.3f),
                            Chime(0.18f, MidiFrequency(91), 0.6f, 0.5f)};
    const float sparkle[][2] = {
        {0.2f, 103}, {0.26f, 108}, {0.31f, 100}, {0.37f, 105}, {0.43f, 110}};
    for (const auto& s : sparkle) {
        Note n = Chime(s[0], MidiFrequency(s[1]), 0.12f, 0.14f);
        n.partials.clear();
        notes.push_back(n);
    }
    Note shimmer = Chime(0.18f, MidiFrequency(103), 0.1f, 0.45f);
    shimmer.vibratoDepth = 0.006f;
    shimmer.vibratoRate = 9.0f;
    notes.push_back(shimmer);
    return Finish(RenderNotes(notes, sampleRate, 0.01f), 0.75f);
}

PcmBuffer SynthesiseFailed(int sampleRate) {
    // A soft square falling from E flat 4 to G3, filtered dark so it is gentle, not harsh.
    Note fall;
    fall.wave = Waveform::SoftSquare;
    fall.frequency = MidiFrequency(63);
    fall.endFrequency = MidiFrequency(55);
    fall.hold = 0.38f;
    fall.amplitude = 0.5f;
    fall.lowPass = 900.0f;
    fall.envelope = {0.02f, 0.12f, 0.7f, 0.22f};
    fall.vibratoDepth = 0.004f;
    fall.vibratoRate = 5.5f;
    Note under = fall;
    under.wave = Waveform::Sine;
    under.frequency *= 0.5f;
    under.endFrequency *= 0.5f;
    under.amplitude = 0.35f;
    under.lowPass = 0.0f;
    return Finish(RenderNotes({fall, under}, sampleRate, 0.01f), 0.6f);
}

AudioClip ToAudioClip(std::string name, const PcmBuffer& pcm) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = pcm.sampleRate;
    clip.channels = pcm.channels;
    clip.samples = pcm.samples;
    return clip;
}

namespace {

std::shared_ptr<const SoundBank::Entries> Synthesise(int sampleRate) {
    auto entries = std::make_shared<SoundBank::Entries>();
    const std::vector<std::string>& ids = SoundBank::ClipIds();
    PcmBuffer (*const makers[])(int) = {SynthesiseClick, SynthesisePick, SynthesiseCorrect,
                                        SynthesisePerfect, SynthesiseFailed};
    for (size_t i = 0; i < ids.size(); ++i) {
        PcmBuffer pcm = makers[i](sampleRate);
        auto clip = std::make_shared<const AudioClip>(ToAudioClip(ids[i], pcm));
        entries->emplace(ids[i], SoundBank::Entry{std::move(pcm), std::move(clip)});
    }
    return entries;
}

// The sounds of each sample rate, made (or being made) once. A shared future lets any number
// of threads wait for the one synthesis.
std::shared_ptr<const SoundBank::Entries> SharedEntries(int sampleRate, bool background) {
    using Made = std::shared_future<std::shared_ptr<const SoundBank::Entries>>;
    // The ids the synthesis reads are made before the table below, so they outlive it: a
    // program ending while a synthesis still runs waits for it in the table's destructor.
    SoundBank::ClipIds();
    static std::mutex mutex;
    static std::map<int, Made> made;
    Made entries;
    {
        std::lock_guard lock(mutex);
        auto it = made.find(sampleRate);
        if (it == made.end()) {
            const auto policy = background ? std::launch::async : std::launch::deferred;
            it = made.emplace(sampleRate, std::async(policy, Synthesise, sampleRate).share()).first;
        }
        entries = it->second;
    }
    if (background) {
        return nullptr;
    }
    return entries.get();
}

}  // namespace

SoundBank::SoundBank(int sampleRate)
    : sampleRate_(sampleRate), clips_(SharedEntries(sampleRate, false)) {}

void SoundBank::StartSynthesis(int sampleRate) {
    SharedEntries(sampleRate, true);
}

const std::vector<std::string>& SoundBank::ClipIds() {
    static const std::vector<std::string> ids{"sfx_click", "sfx_pick", "sfx_correct", "sfx_perfect",
                                              "sfx_failed"};
    return ids;
}

const PcmBuffer* SoundBank::Find(std::string_view clipId) const {
    auto it = clips_->find(clipId);
    return it == clips_->end() ? nullptr : &it->second.pcm;
}

std::shared_ptr<const AudioClip> SoundBank::Clip(std::string_view clipId) const {
    auto it = clips_->find(clipId);
    return it == clips_->end() ? nullptr : it->second.clip;
}

}  // namespace Art
