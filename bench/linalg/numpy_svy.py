# The linearisation of bench/linalg/trelm_svy.do in numpy: the score matrix
# of 50 group means, PSU totals centred within strata, SSU totals centred
# within PSUs with the first-stage rate, then the SRS sum U'WU.
import time
import numpy as np

r = 1_000_000
v = np.arange(1, r * 5 + 1) / (r * 5 + 1)
for _ in range(20):
    v = 4 * v * (1 - v)
Y = v.reshape(5, r).T.copy()
i = np.arange(r)
g = i % 10
w = 1.0 + i % 3

t = time.perf_counter()
Wg = np.bincount(g, w, minlength=10)
U = np.zeros((r, 50))
for j in range(5):
    T = np.bincount(g, w * Y[:, j], minlength=10)
    U[i, j * 10 + g] = (Y[:, j] * Wg[g] - T[g]) / Wg[g] ** 2
Uw = U * w[:, None]
Z1 = np.add.reduceat(Uw, np.arange(0, r, 1000), axis=0).reshape(50, 20, 50)
Z1 = (Z1 - Z1.mean(axis=1, keepdims=True)).reshape(1000, 50)
Z2 = np.add.reduceat(Uw, np.arange(0, r, 100), axis=0).reshape(1000, 10, 50)
Z2 = (Z2 - Z2.mean(axis=1, keepdims=True)).reshape(10000, 50)
V = (20 / 19) * (1 - 0.1) * (Z1.T @ Z1) + (10 / 9) * 0.1 * (1 - 0.2) * (Z2.T @ Z2)
print(f"design     {time.perf_counter() - t:8.3f}")
print(V[:3, :3])
t = time.perf_counter()
S = U.T @ Uw
print(f"srs sum    {time.perf_counter() - t:8.3f}")
