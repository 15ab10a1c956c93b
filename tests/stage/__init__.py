"""The stage on which the shipped program is tested from outside. See tests/README.md."""
from .audio import Audio
from .dialog_check import check_dialog
from .hands import Buffer
from .ids import id_of
from .paths import BUILD, ROOT, win_path
from .player import Player
from .waiting import wait_for, wait_until

__all__ = ["BUILD", "ROOT", "Audio", "Buffer", "Player", "check_dialog", "id_of", "wait_for", "wait_until", "win_path"]
