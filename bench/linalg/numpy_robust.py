# The sums of bench/linalg/trelm_robust.do in numpy: the score matrix, PSU
# totals by np.add.reduceat, centring within strata, Z'Z and U'WU; then the
# cluster-only meat.
import time
import numpy as np

r = 1_000_000
v = np.arange(1, r * 20 + 1) / (r * 20 + 1)
for _ in range(20):
    v = 4 * v * (1 - v)
A = v.reshape(20, r).T.copy()
s = A[:, 19] - 0.5
X = A[:, :19].copy()
w = np.ones(r)
starts = np.arange(0, r, 1000)

t = time.perf_counter()
U = np.empty((r, 20))
U[:, :19] = X * s[:, None]
U[:, 19] = s
Z = np.add.reduceat(U * w[:, None], starts, axis=0).reshape(50, 20, 20)
Z = Z - Z.mean(axis=1, keepdims=True)
Z = Z.reshape(1000, 20)
V = (20 / 19) * (Z.T @ Z)
W = w.sum()
V2 = (W * W) * (U.T @ (U * w[:, None])) / (W * (r - 1))
print(f"design+srs {time.perf_counter() - t:8.3f}")
print(V[:3, :3])

t = time.perf_counter()
U = np.empty((r, 20))
U[:, :19] = X * s[:, None]
U[:, 19] = s
Z = np.add.reduceat(U, starts, axis=0)
V = (1000 / 999) * (Z.T @ Z)
print(V[:3, :3])
print(f"cluster    {time.perf_counter() - t:8.3f}")
