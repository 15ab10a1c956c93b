// Setting, adjusting and removing DSPs and effects.
#include "platform/sound/api/streams.h"

using namespace sound;

namespace {

// DSPs and effects share one table, so one removal serves both. The channel must be the one that
// the stage was added to, or the stage stays where it is.
bool RemoveStage(SoundHandle channel, SoundHandle stage) {
    const auto place = Handles<StagePlace>().Find(stage);
    if (!Check(place && place->channel == channel, BASS_ERROR_HANDLE)) return false;
    place->chain->Remove(stage);
    // The table has the last word: when two threads remove the same stage, the chain ignores the
    // second removal and only one call returns true.
    return Handles<StagePlace>().Remove(stage) != nullptr;
}

}  // namespace

SoundHandle sound::AddStage(const Channel& channel, Stage stage) {
    const SoundHandle handle = stage.handle = NewHandle();
    // The priority chooses the chain as well as the place in it, so the chain is recorded with the
    // handle for later removal.
    const auto chain = channel.ChainFor(stage.priority);
    // The handle comes first: a DSP may remove itself in its very first block.
    Handles<StagePlace>().Add(handle, std::make_shared<StagePlace>(StagePlace{channel.Identity().handle, chain}));
    chain->Add(std::move(stage));
    return handle;
}

SoundHandle BASS_ChannelSetDSP(SoundHandle channel, DSPPROC* proc, void* user, int priority) {
    const auto found = FindChannel(channel);
    if (!found || !Check(proc != nullptr, BASS_ERROR_ILLPARAM)) return 0;
    return AddStage(*found, {.priority = priority, .proc = proc, .user = user});
}

bool BASS_ChannelRemoveDSP(SoundHandle channel, SoundHandle dsp) { return RemoveStage(channel, dsp); }

bool BASS_ChannelRemoveFX(SoundHandle channel, SoundHandle effect) { return RemoveStage(channel, effect); }

bool BASS_FXSetParameters(SoundHandle effect, const void* parameters) {
    const auto place = Handles<StagePlace>().Find(effect);
    // A DSP's handle is found in the table too, but WithEffect gives false for it, which ends as
    // BASS_ERROR_ILLPARAM just like null parameters.
    const auto set = [=](Effect& found) { return found.SetParameters(parameters); };
    return place && Check(parameters && place->chain->WithEffect(effect, set), BASS_ERROR_ILLPARAM);
}
