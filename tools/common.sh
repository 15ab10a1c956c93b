# Sourced by the other tools: where things are.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build
CACHE=${LIRABEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lirabel}
# A changed recipe gives a new folder, so a cached library is never stale.
DEPS=$CACHE/deps-$(cd "$ROOT/tools/deps" && LC_ALL=C && cat build *.sh | sha256sum | cut -c1-12)
# Debian's own interpreter is the one that sees the python3-* packages.
PYTHON=/usr/bin/python3
export LC_ALL=C.UTF-8 PYTHONDONTWRITEBYTECODE=1
