"""What the program holds when it is at rest, and whether that levels off."""
import struct
from typing import NamedTuple

from stage import Buffer
from stage.hands import read_text


class Levels(NamedTuple):
    handles: int
    gdi_objects: int
    user_objects: int
    threads: int
    megabytes: int


# What caches and pools that fill late, Wine's included, may add between the first half of a run and its end.
SLACK = Levels(handles=30, gdi_objects=100, user_objects=20, threads=6, megabytes=40)


def measure(player, file_dialogs=0):
    """`file_dialogs` is how many there have been: each costs Wine a user object."""
    user_objects = _count_user_objects(player.stage.desktop.hands.user32) - file_dialogs
    return Levels(_count_handles(player), _count_gdi_objects(player), user_objects, player.threads, player.memory >> 20)


def find_growth(history):
    """The names of what ended well above all that the first half saw. One high reading at the end does not count."""
    early, late = history[:len(history) // 2], history[-2:]
    return [name for name, slack, before, after in zip(Levels._fields, SLACK, zip(*early), zip(*late))
            if min(after) > max(before) + slack]


def _count_handles(player):
    """Without Wine's own losses: a registry key for each file dialog, a pipe and its event for each video window."""
    def describe(handle, question, text_at):
        answer = Buffer(1024)
        player.window.inside("ntdll").NtQueryObject(handle, question, answer, answer.size, None)
        return read_text(answer.data[text_at:])

    kind, name = (2, 104), (1, 16)
    kinds = {handle: describe(handle, *kind) for handle in player.handles}
    pipes = sum(r"\lrpc\pipe\OLE_" in describe(handle, *name) for handle in kinds if kinds[handle] == "File")
    return sum(each != "Key" for each in kinds.values()) - 2 * pipes


def _count_gdi_objects(player):
    """Wine's GetGuiResources says 0, so this reads the process's own table of them."""
    table_pointer, entry, entries = 0xF8, "14xB9x", 1 << 16
    environment = player.window.inside("ntdll").RtlGetCurrentPeb(pointer=True)
    pointer = Buffer.of("Q")
    player.window.inside("kernel32").RtlMoveMemory(pointer, environment + table_pointer, pointer.size)
    with open(f"/proc/{player.process.pid}/mem", "rb", buffering=0) as memory:
        memory.seek(pointer.unpack("Q")[0])
        return sum(kind != 0 for (kind,) in struct.iter_unpack(entry, memory.read(entries * struct.calcsize(entry))))


def _count_user_objects(user):
    """The windows, menus and icons of the whole desktop: new menus fill the gaps in their table, then extend it."""
    first_handle = 0x20
    menus = [user.CreateMenu() for _ in range(600)]
    for menu in menus:
        user.DestroyMenu(menu)
    return (max(menu & 0xFFFF for menu in menus) - first_handle) // 2 + 1 - len(menus)
