/*
 * Holds the one tempo processor and the algorithm for the next one. Choosing an algorithm leaves
 * the present processor alone: it must be released before GetTempoProcessor creates one of the new
 * kind.
 */
#include "effects/tempo_processor.h"

#include <new>

#include "effects/signalsmith_processor.h"
#include "effects/soundtouch_processor.h"
#include "effects/speedy_processor.h"

namespace {

std::unique_ptr<TempoProcessor> g_tempoProcessor;
int g_processorAlgorithm = kSoundTouchAlgorithm;

}  // namespace

// The try block spans the whole body, so memory that runs out inside a constructor gives null too.
std::unique_ptr<TempoProcessor> CreateTempoProcessor(int algorithm) try {
    if (algorithm == kSpeedyAlgorithm) return std::make_unique<SpeedyProcessor>();
    if (algorithm == kSignalsmithAlgorithm) return std::make_unique<SignalsmithProcessor>();
    return std::make_unique<SoundTouchProcessor>();
} catch (const std::bad_alloc&) {
    return nullptr;
}

TempoProcessor* GetTempoProcessor() {
    // After a failed creation the pointer is still null, and the next call tries again.
    if (!g_tempoProcessor) g_tempoProcessor = CreateTempoProcessor(g_processorAlgorithm);
    return g_tempoProcessor.get();
}

// Every processor releases its stream when it is destroyed.
void ReleaseTempoProcessor() { g_tempoProcessor.reset(); }

void SetTempoAlgorithm(int algorithm) {
    const bool known = algorithm == kSpeedyAlgorithm || algorithm == kSignalsmithAlgorithm;
    g_processorAlgorithm = known ? algorithm : kSoundTouchAlgorithm;
}
