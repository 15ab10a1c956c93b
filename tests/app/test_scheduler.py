"""The scheduler. The tests make its timers fire, instead of waiting for them."""
import re
import time

from stage import Audio, id_of, wait_for, win_path

WM_TIMER = 0x113
PLAYBACK, RECORDING, BOTH = range(3)
ONCE, DAILY = range(2)
STOP_BOTH, STOP_PLAYBACK, STOP_RECORDING = range(3)


def store(player, *events):
    """Puts events, due and in this order unless they say otherwise, into the database of a program that is not running."""
    player.start().exit()
    for order, event in enumerate(events):
        row = {"action": PLAYBACK, "source_type": 0, "radio_station_id": 0, "repeat_type": ONCE, "enabled": 1,
               "scheduled_time": int(time.time()) - 60 + order, "last_run": 0, "duration": 0, "stop_action": STOP_BOTH,
               **event, "source_path": win_path(event["source_path"])}
        player.sql(f"INSERT INTO scheduled_events ({', '.join(row)}) VALUES ({', '.join('?' * len(row))})", *row.values())


def fire(player, timer="TIMER_SCHEDULER"):
    player.window.post(WM_TIMER, id_of(timer))


def kill_timer(player, timer):
    """Whether it was running."""
    return bool(player.window.inside("user32").KillTimer(player.window.handle, id_of(timer)))


def enable(player, name):
    """Enables a stored event, whatever box may be open, and brings the next tick."""
    assert kill_timer(player, "TIMER_SCHEDULER")
    player.command("IDM_SCHEDULE")
    player.dialog("Scheduler")["IDC_SCHEDULER_EVENTS"].select(lambda row: name in row)
    player.hear("Enter", "Enabled")
    player.press("Escape")
    fire(player)


def test_a_recording_event_is_silent_and_leaves_the_programme_from_its_start(player, media, web, sound, speech, tmp_path):
    programme = media.tone("programme.mp3", [330, *[660] * 50], seconds=0.2, options=["-write_xing", "0"]).read_bytes()

    def broadcast(request):
        request.begin(headers={"Content-Type": "audio/mpeg", "icy-name": "News"})
        request.send(programme)
        request.stall()

    store(player, {"name": "News", "action": RECORDING, "duration": 30, "enabled": 0,
                   "source_path": web.route("http://radio.example/news", broadcast)})
    player.start(ini={"Recording": {"Path": win_path(tmp_path / "kept")}})
    with sound.record() as speakers:
        enable(player, "News")
        speech.wait("Recording started, Scheduled event: News")
        (recording,) = (tmp_path / "kept").iterdir()
        wait_for(lambda: recording.stat().st_size, lambda size: size > 200_000)
        assert kill_timer(player, "TIMER_SCHEDULE_STOP")
        fire(player, "TIMER_SCHEDULE_STOP")
        speech.wait("Scheduled event ended")
        speakers.next(0.3)
        assert speakers.audio.silent

    kept = Audio.from_file(recording).trimmed()
    assert abs(kept[0.14:0.19].pitch - 330) < 20 and abs(kept[0.21:0.26].pitch - 660) < 20
    assert player.sql("SELECT enabled FROM scheduled_events") == [(0,)]
    player.command("IDM_PLAY")
    sound.wait_for_tone(660)


def test_a_source_that_does_not_open_harms_no_later_event(player, media, sound, speech, tmp_path):
    store(player, {"name": "Dead", "action": RECORDING, "duration": 5, "enabled": 0, "source_path": "http://dead.example/"},
          {"name": "Alarm", "enabled": 0, "source_path": media.tone("alarm.wav", 880)})
    player.start(media.tone(), ini={"Recording": {"Path": win_path(tmp_path / "kept")}})
    enable(player, "Dead")
    speech.wait("Scheduled event: Dead")
    assert "Cannot play URL" in player.dialog("Lirabel").message
    assert not (tmp_path / "kept").exists() and not kill_timer(player, "TIMER_SCHEDULE_STOP")

    # Nobody closes the box.
    enable(player, "Alarm")
    sound.wait_for_tone(880)
    player.dismiss("Lirabel")


def test_an_event_stays_due_while_a_track_is_being_opened(player, media, sound, speech):
    store(player, {"name": "Alarm", "enabled": 0, "source_path": media.tone("alarm.wav", 880)})
    player.start(media.write("broken.mp3", "no sound"), wait=False).dismiss("Lirabel")
    player.wait_ready().command("IDM_PREVIOUS")
    player.dialog("Lirabel")
    enable(player, "Alarm")
    assert player.sql("SELECT enabled, last_run FROM scheduled_events") == [(1, 0)]
    player.dismiss("Lirabel")
    fire(player)
    sound.wait_for_tone(880)


def test_events_follow_one_another(player, media, sound, speech, tmp_path):
    def event(name, hertz, **fields):
        return {"name": name, "source_path": media.tone(f"{name}.wav", hertz), "enabled": 0, **fields}

    store(player, event("Night", 330, action=RECORDING, duration=60), event("Alarm", 440),
          event("Show", 550, action=BOTH, duration=99999, stop_action=STOP_RECORDING),
          event("Sleep", 660, duration=1, stop_action=STOP_PLAYBACK))
    player.start(ini={"Recording": {"Path": win_path(tmp_path / "kept")}})
    enable(player, "Night")
    enable(player, "Alarm")
    sound.wait_for_tone(440)
    assert not kill_timer(player, "TIMER_SCHEDULE_STOP")

    enable(player, "Show")
    speech.wait("Recording started")
    sound.wait_for_tone(550)
    fire(player, "TIMER_SCHEDULE_STOP")
    speech.wait("Scheduled recording ended")
    sound.wait_for_tone(550)
    fire(player, "TIMER_SCHEDULE_STOP")
    speech.assert_silent()

    enable(player, "Sleep")
    sound.wait_for_tone(660)
    fire(player, "TIMER_SCHEDULE_STOP")
    speech.wait("Scheduled playback ended")
    sound.wait_for_silence()
    assert len(list((tmp_path / "kept").iterdir())) == 2


def test_missed_events_run_once_and_the_latest_plays(player, media, sound, speech):
    missed = int(time.time()) - 3 * 86400 - 7200
    store(player, {"name": "Daily", "repeat_type": DAILY, "scheduled_time": missed, "source_path": media.tone()},
          {"name": "Once", "source_path": media.tone("once.wav", 880)})
    fire(player.start())
    speech.wait("Scheduled event: Daily, Scheduled event: Once")
    sound.wait_for_tone(880)
    fire(player)
    speech.assert_silent()
    (daily,) = player.sql("SELECT enabled, scheduled_time FROM scheduled_events WHERE name = 'Daily'")
    assert daily[0] == 1 and abs(daily[1] - missed - 4 * 86400) <= 3600


def test_a_video_is_played_and_stopped_but_cannot_be_recorded(player, media, sound, speech):
    film = {"source_path": media.video(hertz=500, seconds=60), "duration": 5, "enabled": 0}
    store(player, {"name": "Tape", "action": RECORDING, **film}, {"name": "Watch", **film})
    player.start()
    with sound.record() as speakers:
        enable(player, "Tape")
        speech.wait("Nothing to record, Scheduled event: Tape")
        wait_for(lambda: player.status[0], re.compile("0:0[1-9] /|0:[1-5]"))
        assert speakers.audio.silent

    enable(player, "Watch")
    sound.wait_for_tone(500)
    fire(player, "TIMER_SCHEDULE_STOP")
    speech.wait("Scheduled event ended")
    sound.wait_for_silence()


def test_an_event_that_runs_while_it_is_edited_comes_round_again(player, media, speech):
    store(player, {"name": "Daily", "repeat_type": DAILY, "source_path": media.tone()})
    assert kill_timer(player.start(), "TIMER_SCHEDULER")
    player.open("Ctrl+S", "Scheduler")
    player.open("Alt+E", "Edit Scheduled Event")
    fire(player)
    speech.wait("Scheduled event: Daily")
    player.hear("Enter", "Schedule updated")
    ((when,),) = player.sql("SELECT scheduled_time FROM scheduled_events")
    assert abs(when - time.time() - 86400) < 4000


def test_an_event_is_added_edited_and_removed_by_keys(player, media, speech):
    song = media.tone()
    dialog = player.start(song).open("Ctrl+S", "Scheduler")
    events = dialog["IDC_SCHEDULER_EVENTS"]
    player.hear("Alt+E", "No schedule selected")

    form = player.open("Alt+A", "Add Scheduled Event")
    assert form["IDC_EVENT_FILE"].text == win_path(song)
    player.press("Enter")
    assert player.dismiss("Add Schedule") == "Please enter a name."
    player.type("Recording")
    player.press("Tab", "Down", "Tab", "Down", "Enter")
    assert player.dismiss("Add Schedule") == "Please select a radio station."
    player.press("Alt+S", "Up", "Tab", "Delete", "Enter")
    assert player.dismiss("Add Schedule") == "Please select a file."
    player.press("Tab")
    player.open("Space", "Select Audio File").choose(song)
    player.dialog("Add Scheduled Event")
    player.press("Alt+R", "Down", "Tab")
    player.type("99999999999")
    player.press("Tab", "End")
    player.hear("Enter", "Schedule added")

    columns = "name, action, source_type, source_path, radio_station_id, repeat_type, enabled, duration, stop_action"
    assert player.sql(f"SELECT {columns} FROM scheduled_events") == [
        ("Recording", RECORDING, 0, win_path(song), 0, DAILY, 1, 35791, STOP_RECORDING)]
    ((when,),) = player.sql("SELECT scheduled_time FROM scheduled_events")
    assert when % 60 == 0 and 3000 < when - time.time() <= 3600

    player.exit()
    player.sql("INSERT INTO radio_favorites (id, name, url, created) VALUES (7, 'A', 'http://a/', 0), (9, 'B', 'http://b/', 0)")
    events = player.start().open("Ctrl+S")["IDC_SCHEDULER_EVENTS"]
    for keys in (["Alt+S", "Down", "Tab", "Down"], []):  # The second time nothing may change.
        player.open("Alt+E", "Edit Scheduled Event")
        player.press(*keys)
        player.hear("Enter", "Schedule updated")
        assert player.sql(f"SELECT {columns}, scheduled_time FROM scheduled_events") == [
            ("Recording", RECORDING, 1, "http://b/", 9, DAILY, 1, 35791, STOP_RECORDING, when)]

    events.set_focus()
    player.hear("Enter", "Disabled")
    player.hear("Delete", "Schedule removed")
    assert events.rows == []


def test_layout(player, look):
    dialog = player.start().open("Ctrl+S")
    for source, name in enumerate(("event-file", "event-radio")):
        dialog["IDC_SCHEDULER_ADD"].click()
        form = player.dialog()
        form["IDC_EVENT_SOURCE"].select(source)
        look.check(form, name)
    look.check(dialog, "scheduler")
