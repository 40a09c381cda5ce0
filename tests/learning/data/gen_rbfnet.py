# Reference numbers of RBF network training by an independent path (scipy centroid linkage on
# the joint standardised matrix cut into NHid clusters, numpy lstsq for the weights) on the
# sample wine.asc and on small sets, and golden .rbb files of both layouts from struct.pack.
# Run by hand in this folder: /usr/bin/python3 gen_rbfnet.py > rbfnet_ref.txt
# Lines: a name and its numbers.
import math
import struct

import numpy as np
from scipy.cluster.hierarchy import linkage


def out(name, values):
    print(name, ' '.join('%.17g' % v for v in np.atleast_1d(np.asarray(values, float)).ravel()))


def meanvar(col):
    if len(col) < 3:
        return col.mean(), 1.0
    return col.mean(), col.var(ddof=1)


def standardise(X, mean, var):
    sd = np.sqrt(var)
    return np.where(sd == 0, X - mean, (X - mean) / np.where(sd == 0, 1, sd))


def centres_of(J, nhid):
    n = len(J)
    if nhid >= n:
        return np.vstack([J, np.zeros((nhid - n, J.shape[1]))]), n
    Z = linkage(J, method='centroid')
    members = {i: [i] for i in range(n)}
    for s in range(n - nhid):
        a, b = int(Z[s, 0]), int(Z[s, 1])
        members[n + s] = members.pop(a) + members.pop(b)
    return np.array([J[m].mean(axis=0) for m in members.values()]), nhid


def sqfunc(kind, x, slope, radius, dist):
    if kind == 1:
        return (1 + radius * dist) / (np.exp(np.clip(slope * x, -100, 100)) + radius * dist)
    if kind == 2:
        return np.exp(-0.001 * x * x)
    if kind == 3:
        return x * x
    if kind == 5:
        return np.arctan(x / slope - radius) + math.pi / 2
    return x


def fit(X, Y, nhid, kind=1, slope=0.3, radius=1.0):
    n, nin = X.shape
    rng = np.array([[*meanvar(X[:, c]), X[:, c].min(), X[:, c].max()] for c in range(nin)])
    Z = standardise(X, rng[:, 0], rng[:, 1])
    T = np.empty_like(Y)
    for o in range(Y.shape[1]):
        m, v = meanvar(Y[:, o])
        T[:, o] = Y[:, o] - m if v == 0 else (Y[:, o] - m) / v
    C, real = centres_of(np.hstack([Z, T]), nhid)
    if nhid == 1:
        dist = 1.0
    else:
        D = np.sqrt(((C[:real, None, :] - C[None, :real, :]) ** 2).sum(axis=2))
        np.fill_diagonal(D, np.inf)
        dist = D.min(axis=1).mean()
    pos = C[:, :nin]
    d2 = ((Z[:, None, :] - pos[None, :, :]) ** 2).sum(axis=2)
    A = np.hstack([sqfunc(kind, d2, slope, radius, dist), np.ones((n, 1))])
    W = np.linalg.lstsq(A, Y, rcond=1e-14)[0]
    act = A[:, :nhid]
    maxact = np.maximum(act.max(axis=1), 0)
    return dict(range=rng, dist=dist, pos=pos, W=W, outputs=A @ W,
                maxact=[maxact.mean(), maxact.std(ddof=1) if n >= 3 else 0])


def train(tag, X, Y, nhid, kind=1, slope=0.3, radius=1.0):
    f = fit(X, Y, nhid, kind, slope, radius)
    out(tag + '_range', f['range'])
    out(tag + '_distmean', f['dist'])
    out(tag + '_centres', f['pos'])  # hidden neuron by hidden neuron
    out(tag + '_weights', f['W'].T)  # output by output, bias last
    out(tag + '_outputs', f['outputs'])  # row by row
    out(tag + '_maxact', f['maxact'])


def read_wine():
    rows = []
    with open('../../../resources/samples/wine.asc') as f:
        for line in f.read().splitlines()[5:]:
            parts = line.split('\t')
            if len(parts) >= 16:
                rows.append([float(v) for v in parts[2:16]])
    return np.array(rows)


def main():
    wine = read_wine()
    train('wine', wine[:, [0, 1, 6, 9]], wine[:, [12]], 8)

    gen = np.random.default_rng(80)
    small = gen.normal(size=(12, 3))
    small_y = np.column_stack([small[:, 0] * 2 + small[:, 1] ** 2, np.sin(small[:, 2])])
    out('small_x', small)
    out('small_y', small_y)
    for kind in (1, 2, 3, 4, 5):
        train('small_kind%d' % kind, small, small_y, 4, kind=kind, slope=0.7, radius=0.5)
    train('small_nhid1', small, small_y, 1)
    train('small_nhid15', small, small_y, 15)
    const = small.copy()
    const[:, 1] = 2.5
    out('const_x', const)
    train('const', const, small_y, 3)
    train('tworows', small[:2], small_y[:2], 1)

    # A hand-made net: 2 inputs, 3 hidden neurons, 2 outputs.
    net = dict(nin=2, nhid=3, nout=2, slope=0.4, radius=0.8, dist=1.3, kind=1, actmean=0.6,
               actsd=0.1, ntrain=17, inames=['Alcohol', 'Malic acid, long name'], onames=['Proline', 'Y2'],
               rng=[[13.0, 0.64, 11.0, 14.8], [2.3, 1.2, 0.7, 5.8]],
               pos=[[0.1, -0.4], [1.2, 0.3], [-0.8, 0.9]],
               w=[[10.0, -3.0], [5.0, 2.0], [-7.0, 1.5], [700.0, 0.25]])


    def name16(s):
        b = s[:14].encode('cp1252')
        return bytes([len(b)]) + b + bytes(15 - len(b))


    def pack(old):
        d = lambda *v: struct.pack('<%dd' % len(v), *v)
        b = d(net['nin']) if old else d(-2.0, net['nin'])
        b += d(net['nhid'], net['nout'], net['slope'], net['radius'], net['dist'], net['kind'])
        if not old:
            b += d(net['actmean'], net['actsd'], net['ntrain'])
        b += b''.join(name16(s) for s in net['inames'])
        if not old:
            b += b''.join(name16(s) for s in net['onames'])
        b += b''.join(d(*r) for r in net['rng'])
        b += b''.join(d(*p) for p in net['pos'])
        b += b''.join(d(*w) for w in net['w'])
        return b


    open('rbf_golden.rbb', 'wb').write(pack(False))
    open('rbf_golden_old.rbb', 'wb').write(pack(True))
    probe = np.array([[13.5, 2.0], [12.1, 4.4], [14.8, 0.7]])
    rng = np.array(net['rng'])
    Zp = (probe - rng[:, 0]) / np.sqrt(rng[:, 1])
    d2 = ((Zp[:, None, :] - np.array(net['pos'])[None, :, :]) ** 2).sum(axis=2)
    A = np.hstack([sqfunc(1, d2, net['slope'], net['radius'], net['dist']), np.ones((3, 1))])
    out('golden_probe', probe)
    out('golden_outputs', A @ np.array(net['w']))


if __name__ == '__main__':
    main()
