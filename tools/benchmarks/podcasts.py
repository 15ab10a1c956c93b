"""How long a large feed takes from the key to the spoken count of its listed episodes."""
import statistics
import time

from . import Row

EPISODES = 3000
PARAGRAPH = ('<p>Notes &amp; <a href="https://example.com/notes?a=1&amp;b=2">links</a>, '
             "it&#8217;s all&nbsp;here.<br/></p>")


def _feed(episodes):
    items = (f"<item><title>Episode {number}</title><pubDate>Mon, 01 Jan 2024 08:00:00 GMT</pubDate>"
             f"<description><![CDATA[{PARAGRAPH * 31}]]></description>"
             f'<enclosure url="https://cdn.example/{number}.mp3"/></item>' for number in range(episodes))
    return f"<rss><channel><title>Long</title>{''.join(items)}</channel></rss>".encode()


def _load(bench, player, episodes):
    bench.stage.web.route("/feed.xml", _feed(episodes))
    delays = []
    for _ in range(5):
        pressed = time.monotonic()
        player.press("F5", wait=False)
        player.speech.wait(f"{episodes} episodes")
        delays.append(player.speech.utterances[-1].time - pressed)
    return statistics.median(delays)


def measure(bench):
    player = bench.player().start()
    player.exit()
    player.sql("INSERT INTO podcast_subscriptions (name, feed_url, last_updated) VALUES ('Long', ?, 0)",
               bench.stage.web.url("/feed.xml"))
    player.start().open("Ctrl+Shift+P")
    player.press("Home")
    once, twice = _load(bench, player, EPISODES), _load(bench, player, 2 * EPISODES)
    yield Row("feed of 10 MB and 3,000 episodes, read and listed", once, "s", at_most=1)
    yield Row("twice that feed", twice / once, "x", at_most=2.3)
