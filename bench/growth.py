# How cost grows with size: the exponent e of time ~ size^e fitted to runs at several sizes, ours
# beside the peer's.
import math


def exponent(sizes, times):
    """The least-squares slope of log(time) against log(size)."""
    xs = [math.log(s) for s in sizes]
    ys = [math.log(t) for t in times]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return (sum((x - mx) * (y - my) for x, y in zip(xs, ys)) /
            sum((x - mx) ** 2 for x in xs))


def print_growth(what, sizes, ours, peer, peer_name):
    """One line: both exponents and whether ours stays within the peer's + 0.1."""
    e_ours, e_peer = exponent(sizes, ours), exponent(sizes, peer)
    verdict = "ok" if e_ours <= e_peer + 0.1 else "GROWS FASTER"
    print("growth %-30s sizes %s: ours n^%.2f, %s n^%.2f (%s)" %
          (what, ",".join(str(s) for s in sizes), e_ours, peer_name, e_peer, verdict))

