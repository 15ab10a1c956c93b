// mpv_play FILE: the least program that plays a file with libmpv, which the player is measured against.
#include <mpv/client.h>

int main(int argc, char** argv) {
    mpv_handle* mpv = argc == 2 ? mpv_create() : nullptr;
    if (!mpv || mpv_initialize(mpv) < 0) return 1;
    const char* command[] = {"loadfile", argv[1], nullptr};
    if (mpv_command(mpv, command) < 0) return 1;
    while (mpv_wait_event(mpv, -1)->event_id != MPV_EVENT_END_FILE) {
    }
    mpv_terminate_destroy(mpv);
    return 0;
}
