"""Menus as plain data."""
import re
from typing import NamedTuple

from .hands import Buffer

BY_POSITION, DISABLED, CHECKED = 0x400, 0x3, 0x8


def plain(text):
    """A caption without its mnemonic mark and its shortcut."""
    return re.sub("&(.)", r"\1", text.partition("\t")[0])


class MenuItem(NamedTuple):
    text: str  # Empty for a separator.
    id: int
    checked: bool
    enabled: bool
    items: "Menu"


class Menu(list):
    """A list of MenuItems that can also be indexed by plain caption: `menu["File"].items["Exit"]`."""

    def __getitem__(self, key):
        if isinstance(key, str):
            key = [plain(item.text) for item in self].index(plain(key))
        return super().__getitem__(key)

    @property
    def texts(self):
        return [item.text for item in self]


def read_menu(window, handle):
    user = window.inside("user32")
    menu = Menu()
    for position in range(user.GetMenuItemCount(handle) if handle else 0):
        text = Buffer(2048)
        user.GetMenuStringW(handle, position, text, text.size // 2, BY_POSITION)
        state = user.GetMenuState(handle, position, BY_POSITION)
        submenu = read_menu(window, user.GetSubMenu(handle, position))
        command = user.GetMenuItemID(handle, position)
        menu.append(MenuItem(text.text, command, bool(state & CHECKED), not state & DISABLED, submenu))
    return menu
