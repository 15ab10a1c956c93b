"""The registry, under HKEY_CURRENT_USER."""
import struct

from .hands import Buffer, wide

CURRENT_USER = -0x7FFFFFFF
REG_SZ, REG_DWORD, ANY_TYPE = 1, 4, 0xFFFF


class Registry:
    def __init__(self, hands):
        self._advapi = hands.advapi32

    def get(self, key, name=""):
        """A text or a number; None when it is missing. The empty name is the key's default value."""
        kind, data = Buffer.of("I"), Buffer(8192)
        if self._advapi.RegGetValueW(CURRENT_USER, key, name, ANY_TYPE, kind, data, Buffer.of("I", data.size)):
            return None
        return data.unpack("I")[0] if kind.unpack("I")[0] == REG_DWORD else data.text

    def set(self, key, name, value):
        kind, data = (REG_DWORD, struct.pack("I", value)) if isinstance(value, int) else (REG_SZ, wide(value))
        assert self._advapi.RegSetKeyValueW(CURRENT_USER, key, name, kind, data, len(data)) == 0

    def delete(self, key):
        """Deletes a key with all that is under it."""
        self._advapi.RegDeleteTreeW(CURRENT_USER, key)
