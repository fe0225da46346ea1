#!/usr/bin/env python3
"""Reference solution of a grid of crossing beams on an elastic (Winkler) foundation.

Written independently of the engine to check its grid solution (tests in grid_test.cpp):
the engine meshes each beam into cubic finite elements and couples the two beam families
through the flexibility at the crossings; this script solves the differential equation
exactly instead and puts every beam and every crossing into one dense linear system.

Model: vertical beams (one per column of anchors) and horizontal beams (one per row),
each free at both ends, on the foundation  EI·w'''' + kB·w = q.  At every crossing a unit
anchor load P = 1 is shared: R on the vertical beam, 1 − R on the horizontal beam, so that
both beams settle alike there (torsion of the beams is not taken into account).

Between two loads the deflection is exact:
    w(ξ) = Σ c_k φ_k(ξ),   φ = Re/Im of exp(λξ),  λ = β(±1 + i),  β = (kB / 4EI)^¼
with ξ measured from the start of the segment. Conditions: M = V = 0 at the free ends
(w'' = w''' = 0); w, w', w'' continuous at a load and w''' jumping by P/EI; equal
deflection of both beams at every crossing. The system is solved by Gaussian elimination
with partial pivoting (plain Python, no libraries). Moments M = −EI·w'' and shears
V = −EI·w''' are then sampled densely along every segment, both sides of every load.

Usage: python3 grillage_reference.py   (prints the values pasted into grid_test.cpp)
"""

import cmath
import math


class Beam:
    def __init__(self, length, loads, kB, EI):
        self.length = length
        self.loads = loads  # positions of the crossings, m from the start
        self.kB = kB
        self.EI = EI
        self.beta = (kB / (4 * EI)) ** 0.25
        self.cuts = [0.0] + list(loads) + [length]

    def segments(self):
        return len(self.cuts) - 1


def basis(beta, xi, n):
    """n-th derivatives of the four real solutions at ξ."""
    out = []
    for lam in (complex(beta, beta), complex(-beta, beta)):
        v = lam ** n * cmath.exp(lam * xi)
        out.append(v.real)
        out.append(v.imag)
    return out


def solve_dense(a, b):
    n = len(b)
    for col in range(n):
        piv = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[piv] = a[piv], a[col]
        b[col], b[piv] = b[piv], b[col]
        p = a[col][col]
        for r in range(col + 1, n):
            f = a[r][col] / p
            if f == 0.0:
                continue
            row, prow = a[r], a[col]
            for c in range(col, n):
                row[c] -= f * prow[c]
            b[r] -= f * b[col]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        s = b[r] - sum(a[r][c] * x[c] for c in range(r + 1, n))
        x[r] = s / a[r][r]
    return x


def solve_grid(rows, cols, vp, a, upper, lower, left, right, kBv, EIv, kBh, EIh):
    vertical = [Beam(upper + (rows - 1) * vp + lower, [upper + i * vp for i in range(rows)], kBv, EIv)
                for _ in range(cols)]
    horizontal = [Beam(left + (cols - 1) * a + right, [left + j * a for j in range(cols)], kBh, EIh)
                  for _ in range(rows)]
    beams = vertical + horizontal
    offsets = []
    n = 0
    for bm in beams:
        offsets.append(n)
        n += 4 * bm.segments()
    r_base = n  # R[i][j] at r_base + i*cols + j
    n += rows * cols
    A = [[0.0] * n for _ in range(n)]
    rhs = [0.0] * n
    eq = 0

    def load_on(beam_index, k):
        """(coefficient of R, constant) of the load at crossing k of a beam: P = c·R + d."""
        if beam_index < cols:  # vertical beam j = beam_index, crossing row k
            return r_base + k * cols + beam_index, 1.0, 0.0
        i = beam_index - cols  # horizontal beam i, crossing column k
        return r_base + i * cols + k, -1.0, 1.0

    for bi, bm in enumerate(beams):
        o = offsets[bi]
        segs = bm.segments()
        # Free start: w'' = w''' = 0.
        for d in (2, 3):
            for c, v in enumerate(basis(bm.beta, 0.0, d)):
                A[eq][o + c] = v
            eq += 1
        # Free end.
        last = segs - 1
        L = bm.cuts[-1] - bm.cuts[-2]
        for d in (2, 3):
            for c, v in enumerate(basis(bm.beta, L, d)):
                A[eq][o + 4 * last + c] = v
            eq += 1
        # Loads between segment k and k + 1.
        for k in range(segs - 1):
            Lk = bm.cuts[k + 1] - bm.cuts[k]
            for d in (0, 1, 2, 3):
                for c, v in enumerate(basis(bm.beta, Lk, d)):
                    A[eq][o + 4 * k + c] = -v
                for c, v in enumerate(basis(bm.beta, 0.0, d)):
                    A[eq][o + 4 * (k + 1) + c] = v
                if d == 3:  # w'''(right) − w'''(left) = P/EI
                    col, cr, const = load_on(bi, k)
                    A[eq][col] -= cr / bm.EI
                    rhs[eq] = const / bm.EI
                eq += 1
    # Equal settlement at every crossing.
    for i in range(rows):
        for j in range(cols):
            vb, hb = vertical[j], horizontal[i]
            ov, oh = offsets[j], offsets[cols + i]
            # The crossing is the start of segment i + 1 of the vertical beam and of
            # segment j + 1 of the horizontal beam.
            for c, v in enumerate(basis(vb.beta, 0.0, 0)):
                A[eq][ov + 4 * (i + 1) + c] += v
            for c, v in enumerate(basis(hb.beta, 0.0, 0)):
                A[eq][oh + 4 * (j + 1) + c] -= v
            eq += 1
    assert eq == n
    x = solve_dense(A, rhs)

    def extremes(bi):
        bm = beams[bi]
        o = offsets[bi]
        mmax = vmax = ymax = 0.0
        samples = 4000
        for k in range(bm.segments()):
            Lk = bm.cuts[k + 1] - bm.cuts[k]
            cs = x[o + 4 * k: o + 4 * k + 4]
            for s in range(samples + 1):
                xi = Lk * s / samples
                w = sum(c * v for c, v in zip(cs, basis(bm.beta, xi, 0)))
                m = -bm.EI * sum(c * v for c, v in zip(cs, basis(bm.beta, xi, 2)))
                v3 = -bm.EI * sum(c * v for c, v in zip(cs, basis(bm.beta, xi, 3)))
                mmax = max(mmax, abs(m))
                vmax = max(vmax, abs(v3))
                ymax = max(ymax, w)
        return mmax, vmax, ymax

    ver = [extremes(j) for j in range(cols)]
    hor = [extremes(cols + i) for i in range(rows)]
    crossing_y = []
    for i in range(rows):
        vb = vertical[0]
        cs = x[offsets[0] + 4 * (i + 1): offsets[0] + 4 * (i + 2)]
        crossing_y.append(sum(c * v for c, v in zip(cs, basis(vb.beta, 0.0, 0))))
    ys = []
    for j in range(cols):
        for i in range(rows):
            cs = x[offsets[j] + 4 * (i + 1): offsets[j] + 4 * (i + 2)]
            ys.append(sum(c * v for c, v in zip(cs, basis(vertical[j].beta, 0.0, 0))))
    return {
        "share_centre": x[r_base + (rows // 2) * cols + cols // 2],
        "vertical_M": max(v[0] for v in ver),
        "vertical_V": max(v[1] for v in ver),
        "horizontal_M": max(h[0] for h in hor),
        "horizontal_V": max(h[1] for h in hor),
        "max_y": max(max(v[2] for v in ver), max(h[2] for h in hor)),
        "min_crossing_y": min(ys),
    }


def frame(B, H, k=2.0e4, E=2.5e7):
    return k * B, E * B * H ** 3 / 12


CASES = [
    # name, rows, cols, vp, a, upper, lower, left, right, (vertical B, H), (horizontal B, H)
    ("FiveByFiveShortVerticalOverhangs", 5, 5, 3.0, 3.0, 0.3, 0.3, 1.5, 1.5, (0.3, 0.3), (0.3, 0.3)),
    ("UnequalBeamsAndOverhangs", 6, 4, 2.5, 2.0, 1.0, 0.5, 0.8, 0.4, (0.4, 0.4), (0.3, 0.3)),
    ("OneRowOfThree", 1, 3, 2.5, 2.5, 1.0, 1.0, 0.5, 0.7, (0.3, 0.3), (0.3, 0.3)),
]

if __name__ == "__main__":
    for name, rows, cols, vp, a, up, lo, le, ri, sv, sh in CASES:
        kBv, EIv = frame(*sv)
        kBh, EIh = frame(*sh)
        r = solve_grid(rows, cols, vp, a, up, lo, le, ri, kBv, EIv, kBh, EIh)
        print(name)
        for key, value in r.items():
            print("    %-15s %.6e" % (key, value))
