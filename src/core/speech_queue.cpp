/*
 * Hands texts from any thread to the UI thread. The Speak functions all end in SpeakWidePtr, which
 * queues a copy under the lock and posts WM_SPEECH_QUEUE; DrainSpeechQueue then takes the whole
 * batch. Texts are accepted only between InitSpeechQueue and ShutdownSpeechQueue. The lock covers
 * the queue and its flag, and is released before anything is spoken.
 */
#include "core/speech_queue.h"

#include <mutex>
#include <utility>
#include <vector>

#include "core/main_window.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/speech/speech.h"
#include "resources/ids.h"

namespace {

struct SpeechItem {
    std::wstring text;
    bool interrupt;
};

// Never destroyed: a detached thread may still speak while the process ends.
std::mutex& g_speechLock = *new std::mutex;
// Guarded by g_speechLock.
std::vector<SpeechItem> g_speechQueue;
bool g_speechEnabled = false;

std::vector<SpeechItem> TakeQueuedItems() {
    const std::lock_guard hold(g_speechLock);
    return std::exchange(g_speechQueue, {});
}

// Returns the former state, so a second shutdown does not stop speech again. Clearing in both
// directions keeps old texts out of a new start.
bool SetEnabled(bool enabled) {
    const std::lock_guard hold(g_speechLock);
    g_speechQueue.clear();
    return std::exchange(g_speechEnabled, enabled);
}

}  // namespace

void InitSpeechQueue() { SetEnabled(true); }

void ShutdownSpeechQueue() {
    if (SetEnabled(false)) speech::Stop();
}

void SpeakWidePtr(const wchar_t* text, bool interrupt) {
    {
        const std::lock_guard hold(g_speechLock);
        if (!g_speechEnabled || !g_mainWindow) return;
        g_speechQueue.push_back({text, interrupt});
    }
    // Several texts may post several messages. The first one drains them all, and the others find
    // an empty queue and do nothing.
    PostMessageW(g_mainWindow, WM_SPEECH_QUEUE, 0, 0);
}

void SpeakWideText(const std::wstring& text, bool interrupt) { SpeakWidePtr(text.c_str(), interrupt); }
void SpeakTextPtr(const char* text, bool interrupt) { SpeakWideText(Utf8ToWide(text), interrupt); }
void SpeakText(const std::string& text, bool interrupt) { SpeakTextPtr(text.c_str(), interrupt); }
void SpeakTranslated(const char* key) { SpeakWidePtr(Translate(key)); }

void SpeakCounts(const char* key, std::size_t first, std::size_t second) {
    // "%d" reads an int, so the wider counts must be cast before they pass through the variable
    // arguments.
    SpeakText(FormatText(TranslateUtf8(key).c_str(), static_cast<int>(first), static_cast<int>(second)));
}

void DrainSpeechQueue() {
    const std::vector<SpeechItem> items = TakeQueuedItems();
    std::wstring utterance;
    for (const SpeechItem& item : items) {
        if (!utterance.empty()) utterance += L", ";
        utterance += item.text;
    }
    if (utterance.empty()) return;

    // The first text decides for the whole batch. A text that is not empty proves that there is a
    // first item.
    const bool interrupt = items.front().interrupt;
    if (interrupt) speech::Stop();
    speech::Say(utterance.c_str(), interrupt);
}
