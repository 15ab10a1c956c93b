"""Everything around the program: display, sound devices, web, Wine, and a screen reader's ear."""
import contextlib

from .certificates import Authority
from .desktop import Desktop
from .display import Display, DisplayConnection
from .sound import SoundServer
from .speech import Listener
from .web import Web
from .wine import Wine

WINDOW_METRICS = r"Control Panel\Desktop\WindowMetrics"
# Windows 10's own frames, caption, menu and scroll bars, in twips so that they grow with the scaling as there.
WINDOWS_METRICS = {"BorderWidth": "-15", "PaddedBorderWidth": "-60", "CaptionHeight": "-330", "CaptionWidth": "-330",
                   "SmCaptionHeight": "-330", "SmCaptionWidth": "-330", "MenuHeight": "-285", "MenuWidth": "-285",
                   "ScrollHeight": "-255", "ScrollWidth": "-255"}


class Stage:
    def __init__(self, folder):
        self.players = []
        self._dpi, self._metrics = 96, "wine"
        with contextlib.ExitStack() as parts:
            self.display = display = parts.enter_context(contextlib.closing(Display()))
            # Closed before the display ends, since a connection that its server drops ends this process.
            connection = parts.enter_context(contextlib.closing(DisplayConnection(display.name)))
            self.sound = parts.enter_context(contextlib.closing(SoundServer(folder / "sound")))
            self.web = parts.enter_context(contextlib.closing(Web(Authority(folder / "certificates"))))
            self.wine = Wine(folder / "wine", DISPLAY=display.name, PULSE_SERVER=self.sound.address,
                             http_proxy=self.web.url(), https_proxy=self.web.url(), no_proxy="127.0.0.1")
            parts.callback(self.wine.shut_down)
            self.speech = Listener(self.wine)
            self.desktop = Desktop(self.wine, connection)
            # With no window manager, Wine has to draw the frames itself.
            self.desktop.registry.set(r"Software\Wine\X11 Driver", "Managed", "N")
            self.web.authority.install(self.desktop.hands)
            self._wine_metrics = {name: self.desktop.registry.get(WINDOW_METRICS, name) for name in WINDOWS_METRICS}
            self._parts = parts.pop_all()
        self._residents = {*self.desktop.processes.values(), "explorer.exe", "rpcss.exe", "nvda_listener.exe"}
        self.reset()

    def set_dpi(self, dpi):
        """The scaling of programs started from now on: 96 is 100 %, 144 is 150 %."""
        if dpi != self._dpi:
            self._dpi = dpi
            self.desktop.registry.set(r"Control Panel\Desktop", "LogPixels", dpi)
            # A process reads it once, and the hands must measure in the program's pixels.
            self.desktop.hands.restart()

    def set_metrics(self, metrics):
        """The window metrics of programs started from now on: "wine" for Wine's own, "windows" for Windows 10's."""
        if metrics != self._metrics:
            self._metrics = metrics
            for name, value in (WINDOWS_METRICS if metrics == "windows" else self._wine_metrics).items():
                self.desktop.registry.set(WINDOW_METRICS, name, value)

    def reset(self):
        """Ends what a test has left running and wipes its traces."""
        while self.players:
            self.players.pop().kill()
        for process, name in self.desktop.processes.items():
            if name not in self._residents:
                self.desktop.kill(process)
        self.set_dpi(96)
        self.set_metrics("wine")
        self.web.reset()
        self.sound.reset()
        self.wine.clear_user_folders()
        self.desktop.registry.delete(r"Software\Classes")
        self.desktop.clipboard.clear()
        self.desktop.move_mouse((1900, 1180))
        self.speech.start()
        self.speech.clear()

    def close(self):
        self._parts.close()
