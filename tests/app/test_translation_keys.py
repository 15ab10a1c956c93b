"""A text that is in no table is shown in English to a French listener, and nothing else would tell."""
import re
from pathlib import Path

SOURCES = Path(__file__).parents[2] / "src"
TEXT = r'"(?:[^"\\\n]|\\.)*"'
TRANSLATING = "Translate|TranslateUtf8|SpeakTranslated|SpeakCounts?|SpeakTagValue|RefuseField|AddTabs|FailToStart"


def read(pattern):
    """The files as one text, without comments and with adjacent literals joined."""
    code = "\n".join(path.read_text(encoding="utf-8") for path in SOURCES.glob(pattern))
    code = re.sub(rf"({TEXT})|'(?:[^'\\\n]|\\.)'|//.*", lambda found: found[1] or "", code)
    return re.sub(rf"{TEXT}(?:\s+{TEXT})*", lambda found: '"' + "".join(texts(found[0])) + '"', code)


def texts(code):
    """The narrow literals: a wide one is never a key."""
    return [text[1:-1] for text in re.findall(rf"L?{TEXT}", code) if text[0] != "L"]


def test_every_text_of_the_code_the_menu_and_the_dialogs_has_a_translation():
    known = set(texts(read("core/translations/*.cpp") + read("core/translation.cpp")))
    arguments = rf'(?:{TEXT}|[^"();]|\((?:{TEXT}|[^"();])*\))*'
    in_code = texts(" ".join(re.findall(rf"\b(?:{TRANSLATING})\(({arguments})\)", read("**/*.cpp"))))
    statement = r"CAPTION|POPUP|MENUITEM|[LRC]TEXT|GROUPBOX|CONTROL|\w*BUTTON|\w*CHECKBOX"
    resources = read("resources/menu.rc") + read("resources/dialogs/*.rc")
    in_resources = texts(" ".join(re.findall(rf"\b(?:{statement})\s+({TEXT})", resources)))

    assert {"Shuffle off", "&File", "Jump to Time"} <= {*in_code, *in_resources}, "the search finds nothing"
    assert {*in_code, *in_resources} - known - {""} == set()
