#!/usr/bin/env python3
"""Build the ICC profiles that Chromadex ships inside the executable.

Run from the repository root:

    python3 tools/make-builtin-profiles.py           # write icc/profiles/*, then self-check
    python3 tools/make-builtin-profiles.py --check   # only self-check the files on disk
    python3 tools/make-builtin-profiles.py --no-check

Every byte is computed here, the RGB profiles from published colorimetry and
the CMYK one from a small ink model, so the files can be regenerated and
reviewed instead of being opaque blobs:

  srgb.icc          sRGB (IEC 61966-2-1) display profile, ICC v2.1, 3144 bytes
  adobergb1998.icc  display profile from the Adobe RGB (1998) primaries, v2.1, 560 bytes
  cmyk.icc          generic CMYK press profile from a small ink model, v2.2
  cmyk.icc.zz       the same, zlib-compressed; the program inflates it at run time

The output is deterministic: no clock is read, and the header date is fixed.
Standard library only; the optional self-check loads lcms2 through ctypes.
"""

import ctypes
import ctypes.util
import math
import os
import random
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "icc", "profiles")

CREATOR = b"CHDX"
PROFILE_DATE = (2026, 1, 1, 0, 0, 0)
COPYRIGHT = "Copyright (c) 2026 The Chromadex developers. Free to use."

# The ICC PCS illuminant. Spelled out as the exact s15Fixed16 values readers
# compare against, so every profile carries the same bits at header offset 68.
D50_FIXED = (0x0000F6D6, 0x00010000, 0x0000D32D)
D50 = tuple(v / 65536.0 for v in D50_FIXED)


# --------------------------------------------------------------------------
# Small linear algebra and colour helpers


def mat_vec(m, v):
    return [m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2] for r in range(3)]


def mat_mul(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(3)) for c in range(3)] for r in range(3)]


def mat_inv(m):
    (a, b, c), (d, e, f), (g, h, i) = m
    co = [[e * i - f * h, c * h - b * i, b * f - c * e],
          [f * g - d * i, a * i - c * g, c * d - a * f],
          [d * h - e * g, b * g - a * h, a * e - b * d]]
    det = a * co[0][0] + b * co[1][0] + c * co[2][0]
    return [[x / det for x in row] for row in co]


def xy_to_xyz(x, y):
    return [x / y, 1.0, (1.0 - x - y) / y]


def rgb_to_xyz_matrix(primaries, white):
    """Columns are the XYZ of R, G, B scaled so that RGB (1,1,1) is `white`."""
    cols = [xy_to_xyz(x, y) for x, y in primaries]
    m = [[cols[c][r] for c in range(3)] for r in range(3)]
    s = mat_vec(mat_inv(m), white)
    return [[m[r][c] * s[c] for c in range(3)] for r in range(3)]


BRADFORD = [[0.8951, 0.2664, -0.1614],
            [-0.7502, 1.7135, 0.0367],
            [0.0389, -0.0685, 1.0296]]


def bradford(src_white, dst_white):
    """Chromatic adaptation matrix (XYZ -> XYZ) between two whites."""
    s = mat_vec(BRADFORD, src_white)
    d = mat_vec(BRADFORD, dst_white)
    scale = [[d[0] / s[0], 0, 0], [0, d[1] / s[1], 0], [0, 0, d[2] / s[2]]]
    return mat_mul(mat_inv(BRADFORD), mat_mul(scale, BRADFORD))


LAB_EPS = 216.0 / 24389.0
LAB_KAPPA = 24389.0 / 27.0


def xyz_to_lab(xyz, white=D50):
    def f(t):
        return t ** (1.0 / 3.0) if t > LAB_EPS else (LAB_KAPPA * t + 16.0) / 116.0
    fx, fy, fz = (f(xyz[i] / white[i]) for i in range(3))
    return (116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz))


def lab_to_xyz(lab, white=D50):
    fy = (lab[0] + 16.0) / 116.0
    fx = fy + lab[1] / 500.0
    fz = fy - lab[2] / 200.0

    def g(t):
        return t ** 3 if t ** 3 > LAB_EPS else (116.0 * t - 16.0) / LAB_KAPPA
    return [g(fx) * white[0], g(fy) * white[1], g(fz) * white[2]]


def delta_e(a, b):
    return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(3)))


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


# --------------------------------------------------------------------------
# ICC encodings and tag element types (ICC v2 layouts)


def s15f16(v):
    return struct.pack(">i", round(v * 65536.0))


def xyz_number(xyz):
    return b"".join(s15f16(v) for v in xyz)


def xyz_fixed(xyz):
    """XYZ already quantised to s15Fixed16 integers."""
    return struct.pack(">3i", *xyz)


def el_xyz(xyz):
    return b"XYZ \0\0\0\0" + xyz_number(xyz)


def el_text(text):
    return b"text\0\0\0\0" + text.encode("ascii") + b"\0"


def el_desc(text):
    """v2 textDescriptionType: ASCII part, an empty Unicode part and an empty
    ScriptCode part (which still occupies its fixed 67-byte buffer)."""
    ascii_z = text.encode("ascii") + b"\0"
    return (b"desc\0\0\0\0" + struct.pack(">I", len(ascii_z)) + ascii_z
            + struct.pack(">II", 0, 0)          # Unicode language code, count
            + struct.pack(">HB", 0, 0) + bytes(67))  # ScriptCode code, count, buffer


def el_curv(values):
    return b"curv\0\0\0\0" + struct.pack(">I", len(values)) + struct.pack(">%dH" % len(values), *values)


def el_curv_gamma(u8f8):
    return b"curv\0\0\0\0" + struct.pack(">IH", 1, u8f8)


def el_sig(sig):
    return b"sig \0\0\0\0" + sig


def el_meas(observer, backing, geometry, flare, illuminant):
    return (b"meas\0\0\0\0" + struct.pack(">I", observer) + xyz_number(backing)
            + struct.pack(">III", geometry, round(flare * 65536.0), illuminant))


def el_view(illuminant_xyz, surround_xyz, illuminant_type):
    return (b"view\0\0\0\0" + xyz_number(illuminant_xyz) + xyz_number(surround_xyz)
            + struct.pack(">I", illuminant_type))


def identity_table(n):
    return [round(i * 65535 / (n - 1)) for i in range(n)]


def el_lut16(n_in, n_out, grid, clut, input_tables=None, table_entries=256):
    """lut16Type ('mft2') with an identity matrix and identity output tables.
    `clut` is the flat uInt16 list with the first input channel varying
    slowest; `input_tables` (one list per channel) default to identity."""
    assert len(clut) == grid ** n_in * n_out
    ident = identity_table(table_entries)
    if input_tables is None:
        input_tables = [ident] * n_in
    assert all(len(t) == table_entries for t in input_tables)
    matrix = b"".join(s15f16(1.0 if r == c else 0.0) for r in range(3) for c in range(3))
    values = [v for t in input_tables for v in t] + list(clut) + ident * n_out
    return (b"mft2\0\0\0\0" + struct.pack(">BBBB", n_in, n_out, grid, 0) + matrix
            + struct.pack(">HH", table_entries, table_entries)
            + struct.pack(">%dH" % len(values), *values))


def build_profile(device_class, colour_space, pcs, version, elements, size=None):
    """Lay out header, tag table and elements.

    `elements` is a list of (tag signatures, element bytes); several
    signatures on one element make them share it. Elements start 4-byte
    aligned and the tag table records their unpadded length. If `size` is
    given the caller has chosen texts to fill it exactly; a mismatch is an
    error rather than silent padding.
    """
    n_tags = sum(len(sigs) for sigs, _ in elements)
    offset = 128 + 4 + 12 * n_tags
    table, body = [], b""
    for sigs, data in elements:
        for sig in sigs:
            table.append(struct.pack(">4sII", sig.encode("ascii"), offset + len(body), len(data)))
        body += data + bytes(-len(data) % 4)
    total = offset + len(body)
    if size is not None and total != size:
        raise SystemExit("%s profile is %d bytes, wanted %d" % (colour_space, total, size))

    header = struct.pack(
        ">I4s4s4s4s4s6H4s4sI4s4sQI12s4s16s28s",
        total,
        b"\0\0\0\0",                 # preferred CMM: none
        version,
        device_class, colour_space, pcs,
        *PROFILE_DATE,
        b"acsp",
        b"\0\0\0\0",                 # platform: not tied to one
        0,                           # flags: not embedded, usable on its own
        b"\0\0\0\0", b"\0\0\0\0",    # device manufacturer, model
        0,                           # attributes: reflective, glossy, positive, colour
        0,                           # rendering intent: perceptual
        xyz_fixed(D50_FIXED),
        CREATOR,
        bytes(16),                   # profile ID: v2 has none
        bytes(28))
    assert len(header) == 128
    return header + struct.pack(">I", n_tags) + b"".join(table) + body


# --------------------------------------------------------------------------
# RGB display profiles

D65_XY = (0.3127, 0.3290)
SRGB_PRIMARIES = [(0.64, 0.33), (0.30, 0.60), (0.15, 0.06)]
ADOBE_PRIMARIES = [(0.64, 0.33), (0.21, 0.71), (0.15, 0.06)]


def colorant_fixed(primaries, white_xy):
    """rXYZ/gXYZ/bXYZ as s15Fixed16 integers, Bradford-adapted to the PCS.

    After rounding, each row is nudged at its largest entry so that the three
    colorants add up to exactly the header illuminant: RGB white then lands on
    L*=100, a*=b*=0 with no rounding tint on the neutral axis."""
    white = xy_to_xyz(*white_xy)
    m = mat_mul(bradford(white, D50), rgb_to_xyz_matrix(primaries, white))
    q = [[round(v * 65536.0) for v in row] for row in m]
    for r in range(3):
        big = max(range(3), key=lambda c: abs(q[r][c]))
        q[r][big] += D50_FIXED[r] - sum(q[r])
    return [tuple(q[r][c] for r in range(3)) for c in range(3)]


def colorant_matrix(fixed_cols):
    """The exact matrix a reader reconstructs from the colorant tags."""
    return [[fixed_cols[c][r] / 65536.0 for c in range(3)] for r in range(3)]


def srgb_decode(v):
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def el_colorant(xyz_fixed_values):
    return b"XYZ \0\0\0\0" + xyz_fixed(xyz_fixed_values)


def build_srgb():
    red, green, blue = colorant_fixed(SRGB_PRIMARIES, D65_XY)
    d65 = xy_to_xyz(*D65_XY)
    # v2 display profiles conventionally record the display's own white in
    # wtpt (D65) while the colorants are already adapted to D50; v2 has no
    # 'chad' tag, so this is where absolute intent gets the real white from.
    wtpt = el_xyz(d65)
    trc = el_curv([round(srgb_decode(i / 1023.0) * 65535.0) for i in range(1024)])
    # Reference display: 80 cd/m2 white, 1% veiling flare; reference ambient
    # is 64 lux of D50 light, i.e. 64/pi cd/m2 off a white surface, and the
    # surround reflects 20% of it.
    ambient = 64.0 / math.pi
    elements = [
        (["desc"], el_desc("sRGB IEC61966-2.1")),
        (["cprt"], el_text(COPYRIGHT)),
        (["wtpt"], wtpt),
        (["bkpt"], el_xyz((0.0, 0.0, 0.0))),
        (["rXYZ"], el_colorant(red)),
        (["gXYZ"], el_colorant(green)),
        (["bXYZ"], el_colorant(blue)),
        (["lumi"], el_xyz([80.0 * v for v in d65])),
        (["meas"], el_meas(observer=1, backing=(0.0, 0.0, 0.0), geometry=0, flare=0.01, illuminant=2)),
        (["tech"], el_sig(b"CRT ")),
        (["view"], el_view([ambient * v for v in D50], [0.2 * ambient * v for v in D50], 1)),
        (["dmnd"], el_desc("The Chromadex developers")),
        (["dmdd"], el_desc("Generic sRGB display (IEC 61966-2-1)")),
        (["vued"], el_desc("sRGB reference viewing condition")),
        # One 1024-entry curve serves all three channels.
        (["rTRC", "gTRC", "bTRC"], trc),
    ]
    # The texts are worded so the file comes to exactly 3144 bytes, the size
    # the program expects of its built-in sRGB profile.
    return build_profile(b"mntr", b"RGB ", b"XYZ ", b"\x02\x10\0\0", elements, size=3144)


ADOBE_GAMMA_U8F8 = 0x0233   # 563/256 = 2.19921875, the published exponent


def build_adobergb():
    red, green, blue = colorant_fixed(ADOBE_PRIMARIES, D65_XY)
    elements = [
        (["desc"], el_desc("Adobe RGB (1998)")),
        (["cprt"], el_text(COPYRIGHT + " Computed from the published primaries and gamma.")),
        (["wtpt"], el_xyz(xy_to_xyz(*D65_XY))),   # display white, as for sRGB
        (["rXYZ"], el_colorant(red)),
        (["gXYZ"], el_colorant(green)),
        (["bXYZ"], el_colorant(blue)),
        (["rTRC", "gTRC", "bTRC"], el_curv_gamma(ADOBE_GAMMA_U8F8)),
    ]
    # Copyright wording chosen to land on the expected 560 bytes.
    return build_profile(b"mntr", b"RGB ", b"XYZ ", b"\x02\x10\0\0", elements, size=560)


# --------------------------------------------------------------------------
# Generic CMYK press profile
#
# Ink model. Light is tracked in three broad bands (the channels of a wide
# RGB space, so saturated press colours fit). Each ink is described by the
# colour of its solid on paper, which fixes its density in each band. A tint
# acts on a band like Murray-Davies coverage after dot gain; inks stack by
# multiplying transmittances, i.e. adding densities (Beer-Lambert). Two
# corrections keep overprints believable: total density saturates softly
# (ink on ink traps less than ink on paper) and a small share of light is
# reflected by the ink surface, which bounds how dark the deepest black gets.

BANDS = rgb_to_xyz_matrix([(0.70, 0.30), (0.17, 0.80), (0.14, 0.04)], D50)
BANDS_INV = mat_inv(BANDS)
PAPER_LAB = (95.0, 0.0, -2.0)          # slightly blue-white coated stock
SOLID_LAB = {                          # solids on that paper, coated offset
    "C": (55.0, -37.0, -50.0),
    "M": (48.0, 75.0, -4.0),
    "Y": (89.0, -4.0, 93.0),
    "K": (16.0, 0.0, 0.0),             # a neutral black
}
SURFACE = 0.01                         # band reflectance that no amount of ink removes
DENSITY_CAP = 4.0                      # soft ceiling on total density per band
DOT_GAIN_50 = {"C": 0.14, "M": 0.14, "Y": 0.14, "K": 0.17}   # tone value increase at 50%
INK_LIMIT = 3.0                        # 300% total area coverage

PAPER_XYZ = lab_to_xyz(PAPER_LAB)
PAPER_BANDS = mat_vec(BANDS_INV, PAPER_XYZ)


def _saturate(density):
    """Density that shows, given the density laid down: linear while thin,
    levelling off towards DENSITY_CAP as ink piles up."""
    return DENSITY_CAP * (1.0 - math.exp(-density / DENSITY_CAP))


def _bulk_density(reflectance, paper):
    """Inverse of _saturate for a solid that measures `reflectance` in a band."""
    seen = -math.log10((reflectance - SURFACE) / (paper - SURFACE))
    return max(0.0, -DENSITY_CAP * math.log(1.0 - seen / DENSITY_CAP))


def _ink_transmittance(ink):
    solid = mat_vec(BANDS_INV, lab_to_xyz(SOLID_LAB[ink]))
    return [10.0 ** -_bulk_density(solid[b], PAPER_BANDS[b]) for b in range(3)]


INKS = "CMYK"
INK_T = [_ink_transmittance(ink) for ink in INKS]
INK_GAIN = [4.0 * DOT_GAIN_50[ink] for ink in INKS]
# The tables hold colorimetry relative to the paper (ICC v2 media-relative):
# XYZ is scaled so the paper lands on the PCS white; wtpt records the paper.
TO_RELATIVE = [D50[i] / PAPER_XYZ[i] for i in range(3)]


def cmyk_to_lab(cmyk):
    """Media-relative Lab of a CMYK tint, all values 0..1."""
    density = [0.0, 0.0, 0.0]
    for i in range(4):
        a = cmyk[i]
        if a <= 0.0:
            continue
        a += INK_GAIN[i] * a * (1.0 - a)          # printed coverage after dot gain
        t = INK_T[i]
        for b in range(3):
            density[b] -= math.log10(1.0 - a * (1.0 - t[b]))
    refl = [SURFACE + (PAPER_BANDS[b] - SURFACE) * 10.0 ** -_saturate(density[b]) for b in range(3)]
    xyz = mat_vec(BANDS, refl)
    return xyz_to_lab([xyz[i] * TO_RELATIVE[i] for i in range(3)])


# Lab <-> 16-bit PCS numbers, ICC v2 ("legacy") encoding, used by lut16Type
# in both versions: L* 0..100 -> 0..0xFF00 (0xFFFF is L* 100.39), a*/b*
# -128..127.996 -> 0..0xFFFF, i.e. value = (a* + 128) * 256.
def lab_to_v2(lab):
    return (clamp(round(lab[0] * 652.8), 0, 0xFFFF),
            clamp(round((lab[1] + 128.0) * 256.0), 0, 0xFFFF),
            clamp(round((lab[2] + 128.0) * 256.0), 0, 0xFFFF))


def v2_to_lab(enc):
    return (enc[0] / 652.8, enc[1] / 256.0 - 128.0, enc[2] / 256.0 - 128.0)


# Black generation: medium GCR. On the neutral axis K starts below L* 75 and
# reaches 100% at L* 15, CMY making up the rest; K fades out as chroma
# rises, so saturated darks are built from CMY and stay clean.
def preferred_black(lab):
    darkness = clamp((75.0 - lab[0]) / 60.0, 0.0, 1.0)
    chroma = math.hypot(lab[1], lab[2])
    return darkness * clamp(1.0 - chroma / 60.0, 0.0, 1.0)


K_WEIGHT = 4.0       # 0.25 of K deviation costs as much as 1 Delta E
LIMIT_WEIGHT = 200.0


def _residual(x, target, k_pref):
    lab = cmyk_to_lab(x)
    excess = x[0] + x[1] + x[2] + x[3] - INK_LIMIT
    return [lab[0] - target[0], lab[1] - target[1], lab[2] - target[2],
            K_WEIGHT * (x[3] - k_pref), LIMIT_WEIGHT * max(0.0, excess)]


def _solve(a, rhs):
    """Gaussian elimination with partial pivoting on a small dense system."""
    n = len(rhs)
    m = [row[:] + [rhs[i]] for i, row in enumerate(a)]
    for col in range(n):
        piv = max(range(col, n), key=lambda r: abs(m[r][col]))
        m[col], m[piv] = m[piv], m[col]
        if abs(m[col][col]) < 1e-300:
            return [0.0] * n
        for r in range(col + 1, n):
            f = m[r][col] / m[col][col]
            for c in range(col, n + 1):
                m[r][c] -= f * m[col][c]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (m[r][n] - sum(m[r][c] * x[c] for c in range(r + 1, n))) / m[r][r]
    return x


def _initial_guess(target, k_pref):
    """CMY from band densities as if inks added linearly: a cheap start that
    already lies in the right corner of the ink cube."""
    xyz = lab_to_xyz(target)
    bands = mat_vec(BANDS_INV, [xyz[i] / TO_RELATIVE[i] for i in range(3)])
    need = [-math.log10(max(bands[b], 1e-4) / PAPER_BANDS[b]) + k_pref * math.log10(INK_T[3][b])
            for b in range(3)]
    solid = [[-math.log10(INK_T[i][b]) for i in range(3)] for b in range(3)]
    cmy = _solve(solid, need)
    return [clamp(v, 0.0, 1.0) for v in cmy] + [k_pref]


def separate(target):
    """CMYK (0..1) for a media-relative Lab target, and the Delta E left over.

    Bounded Levenberg-Marquardt over C, M, Y, K. Besides the Lab error, K is
    pulled towards the GCR choice and the ink sum is pushed under the limit.
    In gamut this reproduces the colour exactly with the preferred K; out of
    gamut it settles on the nearest reproducible colour (minimum Delta E
    clipping), trading in a little K where that gets closer."""
    k_pref = preferred_black(target)
    x = _initial_guess(target, k_pref)
    r = _residual(x, target, k_pref)
    cost = sum(v * v for v in r)
    lam = 1e-3
    for _ in range(60):
        # Forward differences, stepping inwards at the upper bound.
        jac = []
        for i in range(4):
            h = 1e-5 if x[i] < 0.5 else -1e-5
            xp = x[:]
            xp[i] += h
            rp = _residual(xp, target, k_pref)
            jac.append([(rp[j] - r[j]) / h for j in range(5)])
        grad = [sum(jac[i][j] * r[j] for j in range(5)) for i in range(4)]
        # Hold inks that sit on a bound and want to go further out.
        free = [i for i in range(4)
                if not ((x[i] <= 0.0 and grad[i] > 0.0) or (x[i] >= 1.0 and grad[i] < 0.0))]
        if not free:
            break
        jtj = [[sum(jac[i][j] * jac[k][j] for j in range(5)) for k in free] for i in free]
        improved = False
        while lam < 1e8:
            a = [[jtj[p][q] * (1.0 + lam if p == q else 1.0) + (1e-12 if p == q else 0.0)
                  for q in range(len(free))] for p in range(len(free))]
            step = _solve(a, [-grad[i] for i in free])
            xn = x[:]
            for p, i in enumerate(free):
                xn[i] = clamp(x[i] + step[p], 0.0, 1.0)
            rn = _residual(xn, target, k_pref)
            cn = sum(v * v for v in rn)
            if cn < cost:
                improved = cost - cn > 1e-10 * (1.0 + cost)
                x, r, cost = xn, rn, cn
                lam = max(lam * 0.3, 1e-7)
                break
            lam *= 10.0
        if not improved:
            break
    # The penalty leaves the sum a hair over the limit at most; take that off
    # the colour inks so the stored separation honours the limit exactly.
    excess = sum(x) - INK_LIMIT
    if excess > 0.0:
        cmy = x[0] + x[1] + x[2]
        x = [v - excess * v / cmy for v in x[:3]] + [x[3]]
    return x, delta_e(cmyk_to_lab(x), target)


A2B_GRID = 11
NODE_SPREAD = 1.3
B2A_GRID = 33
GAMUT_DE = 1.0     # separations further than this from their target are out of gamut


def build_cmyk():
    # The A2B input tables pull the CLUT nodes closer together towards the
    # solids: a few percent more ink darkens a shadow far more in L* than it
    # does a highlight, and at the same grid size this cuts the worst
    # interpolation error to about a third.
    a2b_inputs = [[round((1.0 - (1.0 - v / 255.0) ** (1.0 / NODE_SPREAD)) * 65535.0)
                   for v in range(256)]] * 4
    steps = [1.0 - (1.0 - j / (A2B_GRID - 1)) ** NODE_SPREAD for j in range(A2B_GRID)]
    a2b = []
    for c in steps:
        for m in steps:
            for y in steps:
                for k in steps:
                    a2b.extend(lab_to_v2(cmyk_to_lab((c, m, y, k))))

    b2a, gamut = [], []
    nodes = [round(i * 65535 / (B2A_GRID - 1)) for i in range(B2A_GRID)]
    for lv in nodes:
        for av in nodes:
            for bv in nodes:
                cmyk, de = separate(v2_to_lab((lv, av, bv)))
                b2a.extend(round(v * 65535.0) for v in cmyk)
                gamut.append(0 if de <= GAMUT_DE else 0xFFFF)

    forward = el_lut16(4, 3, A2B_GRID, a2b, a2b_inputs)
    inverse = el_lut16(3, 4, B2A_GRID, b2a)
    elements = [
        (["desc"], el_desc("Chromadex generic CMYK")),
        (["cprt"], el_text(COPYRIGHT)),
        (["wtpt"], el_xyz(PAPER_XYZ)),
        # The model has no separate perceptual rendering: all intents share
        # the colorimetric tables, out-of-gamut colours being clipped.
        (["A2B0", "A2B1", "A2B2"], forward),
        (["B2A0", "B2A1", "B2A2"], inverse),
        (["gamt"], el_lut16(3, 1, B2A_GRID, gamut)),
    ]
    return build_profile(b"prtr", b"CMYK", b"Lab ", b"\x02\x20\0\0", elements)


# --------------------------------------------------------------------------
# Self-check


def check_structure(name, data):
    """Header and tag table sanity that does not need a colour engine."""
    problems = []
    size = struct.unpack_from(">I", data, 0)[0]
    if size != len(data):
        problems.append("size field %d != file size %d" % (size, len(data)))
    if data[36:40] != b"acsp":
        problems.append("no acsp magic")
    if struct.unpack_from(">3i", data, 68) != D50_FIXED:
        problems.append("illuminant is not D50")
    count = struct.unpack_from(">I", data, 128)[0]
    spans = {}
    for i in range(count):
        sig, off, length = struct.unpack_from(">4sII", data, 132 + 12 * i)
        if off % 4 or off < 132 + 12 * count or off + length > len(data):
            problems.append("%s misplaced at %d+%d" % (sig, off, length))
        if spans.get(off, length) != length:
            problems.append("%s shares an offset with a different length" % sig)
        spans[off] = length
    ranges = sorted(spans.items())
    for (o1, l1), (o2, _) in zip(ranges, ranges[1:]):
        if o1 + l1 > o2:
            problems.append("elements at %d and %d overlap" % (o1, o2))
    tags = [struct.unpack_from(">4s", data, 132 + 12 * i)[0].decode() for i in range(count)]
    print("  %-18s %7d bytes, v%d.%d, %d tags: %s"
          % (name, len(data), data[8], data[9] >> 4, count, " ".join(tags)))
    return problems


TYPE_RGB_8 = (4 << 16) | (3 << 3) | 1
TYPE_RGB_DBL = (1 << 22) | (4 << 16) | (3 << 3)
TYPE_CMYK_DBL = (1 << 22) | (6 << 16) | (4 << 3)    # ink in percent
TYPE_LAB_DBL = (1 << 22) | (10 << 16) | (3 << 3)
INTENT_RELATIVE = 1
INTENT_ABSOLUTE = 3


def load_lcms():
    for name in (ctypes.util.find_library("lcms2"), "liblcms2.so.2",
                 "/usr/lib/x86_64-linux-gnu/liblcms2.so.2", "lcms2.dll", "liblcms2.dylib"):
        if not name:
            continue
        try:
            lib = ctypes.CDLL(name)
        except OSError:
            continue
        lib.cmsOpenProfileFromMem.restype = ctypes.c_void_p
        lib.cmsOpenProfileFromMem.argtypes = [ctypes.c_char_p, ctypes.c_uint32]
        lib.cmsCreateLab4Profile.restype = ctypes.c_void_p
        lib.cmsCreateLab4Profile.argtypes = [ctypes.c_void_p]
        lib.cmsCreateTransform.restype = ctypes.c_void_p
        lib.cmsCreateTransform.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_void_p,
                                           ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32]
        lib.cmsDoTransform.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint32]
        lib.cmsDeleteTransform.argtypes = [ctypes.c_void_p]
        lib.cmsCloseProfile.argtypes = [ctypes.c_void_p]
        return lib
    return None


class Lcms:
    def __init__(self, lib):
        self.lib = lib
        self.lab = lib.cmsCreateLab4Profile(None)
        self.open = []

    def profile(self, data):
        h = self.lib.cmsOpenProfileFromMem(data, len(data))
        if h:
            self.open.append(h)
        return h

    def convert(self, src, src_fmt, dst, dst_fmt, intent, pixels):
        """Transform a list of pixels; returns None if the transform won't build."""
        xf = self.lib.cmsCreateTransform(src, src_fmt, dst, dst_fmt, intent, 0)
        if not xf:
            return None
        n_in = len(pixels[0])
        n_out = 4 if dst_fmt == TYPE_CMYK_DBL else 3
        if src_fmt == TYPE_RGB_8:
            buf = (ctypes.c_uint8 * (n_in * len(pixels)))(*[v for p in pixels for v in p])
        else:
            buf = (ctypes.c_double * (n_in * len(pixels)))(*[v for p in pixels for v in p])
        out = (ctypes.c_double * (n_out * len(pixels)))()
        self.lib.cmsDoTransform(xf, buf, out, len(pixels))
        self.lib.cmsDeleteTransform(xf)
        return [tuple(out[i * n_out:(i + 1) * n_out]) for i in range(len(pixels))]

    def close(self):
        for h in self.open + [self.lab]:
            self.lib.cmsCloseProfile(h)


def expected_rgb_lab(primaries, decode, rgb8):
    """Our own prediction of what a matrix/TRC engine must produce."""
    m = colorant_matrix(colorant_fixed(primaries, D65_XY))
    return xyz_to_lab(mat_vec(m, [decode(v / 255.0) for v in rgb8]))


def run_checks(profiles):
    failures = []

    def expect(ok, what):
        print("    %-4s %s" % ("ok" if ok else "FAIL", what))
        if not ok:
            failures.append(what)

    print("structure:")
    for name, data in profiles.items():
        for p in check_structure(name, data):
            expect(False, "%s: %s" % (name, p))
    expect(len(profiles["srgb.icc"]) == 3144, "srgb.icc is 3144 bytes")
    expect(len(profiles["adobergb1998.icc"]) == 560, "adobergb1998.icc is 560 bytes")

    lib = load_lcms()
    if lib is None:
        print("lcms2 not found through ctypes; skipping the colour-engine check")
        return failures
    print("lcms2 %d:" % lib.cmsGetEncodedCMMversion())
    cms = Lcms(lib)
    handles = {name: cms.profile(data) for name, data in profiles.items()}
    for name, h in handles.items():
        expect(bool(h), "%s opens" % name)
    if not all(handles.values()):
        cms.close()
        return failures

    rgb_cases = [("srgb.icc", SRGB_PRIMARIES, srgb_decode),
                 ("adobergb1998.icc", ADOBE_PRIMARIES, lambda v: v ** (ADOBE_GAMMA_U8F8 / 256.0))]
    samples = [(255, 255, 255), (0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255), (128, 128, 128),
               (10, 20, 30), (200, 120, 50)]
    for name, primaries, decode in rgb_cases:
        got = cms.convert(handles[name], TYPE_RGB_8, cms.lab, TYPE_LAB_DBL, INTENT_RELATIVE, samples)
        expect(got is not None, "%s -> Lab transform builds" % name)
        if got is None:
            continue
        white = got[0]
        expect(abs(white[0] - 100.0) < 0.1 and abs(white[1]) < 0.1 and abs(white[2]) < 0.1,
               "%s white -> Lab %.2f %.2f %.2f" % (name, *white))
        worst = max(delta_e(g, expected_rgb_lab(primaries, decode, s)) for g, s in zip(got, samples))
        expect(worst < 0.5, "%s agrees with the direct formula, worst Delta E %.3f" % (name, worst))

    cmyk = handles["cmyk.icc"]
    inks = [(0, 0, 0, 0), (0, 0, 0, 100), (100, 0, 0, 0), (0, 100, 0, 0), (0, 0, 100, 0),
            (100, 100, 100, 100), (50, 40, 40, 0)]
    rel = cms.convert(cmyk, TYPE_CMYK_DBL, cms.lab, TYPE_LAB_DBL, INTENT_RELATIVE, inks)
    absl = cms.convert(cmyk, TYPE_CMYK_DBL, cms.lab, TYPE_LAB_DBL, INTENT_ABSOLUTE, inks)
    expect(rel is not None and absl is not None, "cmyk.icc -> Lab transforms build")
    if rel and absl:
        for ink, r, a in zip(inks, rel, absl):
            print("         CMYK %-18s relative Lab %6.2f %7.2f %7.2f   absolute %6.2f %7.2f %7.2f"
                  % (ink, *r, *a))
        expect(95.0 <= rel[0][0] <= 100.5 and 93.0 <= absl[0][0] <= 97.0, "paper is light")
        expect(rel[1][0] < 25.0, "solid K is dark (L* %.1f)" % rel[1][0])

    # Separation round trip, Lab -> CMYK -> Lab through both table directions,
    # on colours the ink model can print: some named ones, then a seeded
    # random spread over the ink cube under the ink limit.
    named = [(90.0, 0.0, 0.0), (50.0, 0.0, 0.0), (25.0, 0.0, 0.0), (60.0, 30.0, 20.0),
             (65.0, -25.0, 20.0), (40.0, 10.0, -25.0), (80.0, 5.0, 60.0)]
    rng = random.Random(2026)
    spread = []
    while len(spread) < 1000:
        ink = [rng.random() for _ in range(4)]
        if sum(ink) <= INK_LIMIT - 0.2:
            spread.append(cmyk_to_lab(ink))
    targets = named + spread
    seps = cms.convert(cms.lab, TYPE_LAB_DBL, cmyk, TYPE_CMYK_DBL, INTENT_RELATIVE, targets)
    expect(seps is not None, "Lab -> cmyk.icc transform builds")
    if seps:
        back = cms.convert(cmyk, TYPE_CMYK_DBL, cms.lab, TYPE_LAB_DBL, INTENT_RELATIVE, seps)
        errors = [delta_e(t, b) for t, b in zip(targets, back)]
        for t, sep, err in zip(named, seps, errors):
            print("         Lab %-20s -> CMYK %5.1f %5.1f %5.1f %5.1f -> Delta E %.2f" % (t, *sep, err))
        expect(max(errors[:len(named)]) < 1.0, "named colours survive the round trip within 1 Delta E")
        spread_err = sorted(errors[len(named):])
        median, p95 = spread_err[len(spread_err) // 2], spread_err[len(spread_err) * 95 // 100]
        expect(median < 0.5 and p95 < 2.5,
               "random printable colours: median Delta E %.2f, 95th percentile %.2f, worst %.2f"
               % (median, p95, spread_err[-1]))
        expect(max(sum(sep) for sep in seps) <= INK_LIMIT * 100.0 + 1.0,
               "separations stay under the ink limit (most ink %.1f%%)" % max(sum(sep) for sep in seps))
    cms.close()
    return failures


# --------------------------------------------------------------------------


NAMES = ("srgb.icc", "adobergb1998.icc", "cmyk.icc")


def main(argv):
    if "--check" in argv:
        profiles = {}
        for name in NAMES:
            with open(os.path.join(OUT_DIR, name), "rb") as f:
                profiles[name] = f.read()
        with open(os.path.join(OUT_DIR, "cmyk.icc.zz"), "rb") as f:
            if zlib.decompress(f.read()) != profiles["cmyk.icc"]:
                print("cmyk.icc.zz does not inflate to cmyk.icc")
                return 1
    else:
        profiles = {"srgb.icc": build_srgb(), "adobergb1998.icc": build_adobergb(),
                    "cmyk.icc": build_cmyk()}
        os.makedirs(OUT_DIR, exist_ok=True)
        outputs = dict(profiles)
        outputs["cmyk.icc.zz"] = zlib.compress(profiles["cmyk.icc"], 9)
        for name, data in outputs.items():
            with open(os.path.join(OUT_DIR, name), "wb") as f:
                f.write(data)
            print("wrote icc/profiles/%s (%d bytes)" % (name, len(data)))
        if "--no-check" in argv:
            return 0
    failures = run_checks(profiles)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
