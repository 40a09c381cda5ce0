# Kohonen map training from fixed start weights, transcribed into numpy from the map's rule
# (square neighbourhood, g = alpha / (1 + sqrt(d - d_min)), cyclic radii, steps 1 .. M - 1), with
# the winners of every object by numpy's argmin (first minimum, x outer, y inner). Each case's
# start state is written as the map's XML text (kohonen_<case>.xml, Windows-1252, CR LF), which
# doubles as the golden file of the writer; the trained weights and winners go to
# kohonen_ref.txt. Run by hand: python3 gen_kohonen.py
import numpy as np

CASES = [  # name, sizex, sizey, inputs, objects, maxneighb, maxsteps, alpha, cyclic
    ('plain', 4, 3, 3, 15, 3, 6, 0.8, False),
    ('cyclic5', 5, 5, 2, 12, 4, 5, 0.6, True),
    ('cyclic2', 2, 2, 2, 8, 3, 4, 0.9, True),
    ('onestep', 3, 2, 2, 5, 2, 1, 1.0, False),
    ('single', 1, 1, 3, 6, 2, 4, 0.7, False),
]
COMMENT = 'start weights & <fixed>, caf\u00e9'


def real(x):
    m, e = ('%.14E' % x).split('E')
    return ('-' if m.startswith('-') else ' ') + m.lstrip('-') + 'E' + e[0] + '%04d' % abs(int(e))


def xml(name, sx, sy, ns, w, maxneighb, maxsteps, alpha, cyclic):
    lines = ['<?xml version="1.0" encoding="windows-1252"?>', '',
             '<!-- TKohonen / QKT Component Suite -->',
             '<kohonen sig="QKTCSuite" vers="6.0" id="%s">' % name,
             '<comment>%s</comment>' % COMMENT.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;'),
             '<sizex>%d</sizex>' % sx, '<sizey>%d</sizey>' % sy, '<nrinsens>%d</nrinsens>' % ns,
             '<maxneighb>%d</maxneighb>' % maxneighb, '<maxsteps>%d</maxsteps>' % maxsteps,
             '<maxalpha>%s</maxalpha>' % real(alpha), '<currentstep>1</currentstep>',
             '<cyclic>%s</cyclic>' % ('TRUE' if cyclic else 'FALSE')]
    lines += ['<meanstddev ix="%d">%s %s</meanstddev>' % (i + 1, real(0.0), real(1.0))
              for i in range(ns)]
    for x in range(sx):
        for y in range(sy):
            for s in range(ns):
                lines.append('<cell ix="%d" iy="%d" is="%d">%s</cell>' % (x + 1, y + 1, s + 1, real(w[x, y, s])))
    lines.append('</kohonen>')
    with open('kohonen_%s.xml' % name, 'wb') as f:
        f.write(('\r\n'.join(lines) + '\r\n').encode('cp1252'))


def axis(w, r, size, cyclic):
    if cyclic:
        r = max(r if r < size // 2 else size // 2 - 1, 0)
    out = []
    for i in range(w - r, w + r + 1):
        if cyclic:
            out.append(i + size if i < 0 else i - size if i >= size else i)
        elif 0 <= i < size:
            out.append(i)
    return out


def train(w, data, maxneighb, maxsteps, alpha, cyclic):
    sx, sy, ns = w.shape
    s = 1
    while True:
        f = (maxsteps - s) / maxsteps
        r = int(np.round(f * f * (maxneighb - 1) + 1))  # ties to even
        a = f * f * alpha
        for v in data:
            d = ((w - v) ** 2).sum(axis=2).ravel()
            win = int(np.argmin(d))
            dmin = d[win]
            for x in axis(win // sy, r, sx, cyclic):
                for y in axis(win % sy, r, sy, cyclic):
                    dd = ((w[x, y] - v) ** 2).sum()
                    w[x, y] += (v - w[x, y]) * (a / (1 + np.sqrt(dd - dmin)))
        s += 1
        if s >= maxsteps:
            return w


rng = np.random.default_rng(1979)
with open('kohonen_ref.txt', 'w') as ref:
    for name, sx, sy, ns, no, mn, ms, alpha, cyclic in CASES:
        w = np.round(rng.uniform(-0.1, 0.1, size=(sx, sy, ns)), 6)
        data = np.round(rng.normal(0, 1, size=(no, ns)), 6)
        xml(name, sx, sy, ns, w, mn, ms, alpha, cyclic)
        w = train(w.copy(), data, mn, ms, alpha, cyclic)
        win = [int(np.argmin(((w - v) ** 2).sum(axis=2).ravel())) for v in data]
        print(name + '_data', ' '.join('%.17g' % v for v in data.ravel()), file=ref)
        print(name + '_weights', ' '.join('%.17g' % v for v in w.ravel()), file=ref)
        print(name + '_winners', ' '.join('%d %d' % (k // sy + 1, k % sy + 1) for k in win), file=ref)
