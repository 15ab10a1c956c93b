"""A short run of the monkey; tools/monkey makes the long one."""
from monkey import Monkey
from monkey.levels import find_growth, measure


def test_a_short_run(player, media):
    Monkey(player, media, seed=1).run(400)


def test_a_leak_is_noticed(player):
    before = measure(player.start())
    for _ in range(150):
        player.window.inside("kernel32").CreateEventW(None, False, False, None)
        player.window.inside("gdi32").CreateSolidBrush(0)
        player.window.inside("user32").CreateMenu()
    after = measure(player)
    assert find_growth([before, before, after, after]) == ["handles", "gdi_objects", "user_objects"]
    assert find_growth([before, before, after, before]) == []
