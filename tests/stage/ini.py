"""The settings file as {section: {key: text}}."""
import codecs

from .paths import win_path


def read_ini(path):
    data = path.read_bytes() if path.exists() else b""
    text = data.decode("utf-16" if data.startswith(codecs.BOM_UTF16_LE) else "cp1252", "replace")
    sections, section = {}, {}
    for line in map(str.strip, text.split("\n")):
        if line.startswith("["):
            section = sections.setdefault(line.strip("[]"), {})
        elif "=" in line:
            key, _, value = line.partition("=")
            section[key] = value
    return sections


def update_ini(path, settings):
    """Merges `settings` into the file. Values may be numbers, booleans or Paths."""
    sections = read_ini(path)
    for name, values in settings.items():
        sections.setdefault(name, {}).update(
            {key: win_path(int(value) if isinstance(value, bool) else value) for key, value in values.items()})
    lines = [line for name, values in sections.items() for line in [f"[{name}]", *map("=".join, values.items())]]
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(("\r\n".join(lines) + "\r\n").encode("utf-16"))
