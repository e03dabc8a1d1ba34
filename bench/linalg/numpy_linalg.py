# The numpy counterparts of trelm_linalg.do, on the same data generator.
import sys, time
import numpy as np

n = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
v = np.arange(1, n * n + 1) / (n * n + 1)
for _ in range(40):
    v = 4 * v * (1 - v)
A = v.reshape(n, n).T.copy()
S = A.T @ A + n * np.eye(n)
b = A[:, 0].copy()

def timed(name, f):
    t = time.perf_counter(); f(); print(f"{name:10s} {time.perf_counter() - t:8.3f}")

timed("cholesky", lambda: np.linalg.cholesky(S))
timed("inv(S)", lambda: np.linalg.inv(S))
timed("qr", lambda: np.linalg.qr(A, mode="r"))
timed("svd", lambda: np.linalg.svd(A, compute_uv=False))
timed("eigh", lambda: np.linalg.eigh(S))
timed("solve", lambda: np.linalg.solve(A, b))
timed("inv(A)", lambda: np.linalg.inv(A))
