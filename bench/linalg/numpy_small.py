# The numpy counterparts of trelm_small.do: 10^5 calls on a 3 x 3 matrix.
import time
import numpy as np

A = np.array([[4, 1, 2], [1, 3, 0], [2, 0, 5.0]])
b = np.array([1, 2, 3.0])
N = 100000

def timed(name, f):
    t = time.perf_counter()
    for _ in range(N):
        f()
    print(f"{name:10s} {(time.perf_counter() - t) / N * 1e6:8.2f} us per call")

timed("empty", lambda: None)
timed("cholesky", lambda: np.linalg.cholesky(A))
timed("inv", lambda: np.linalg.inv(A))
timed("qr", lambda: np.linalg.qr(A, mode="r"))
timed("svd", lambda: np.linalg.svd(A, compute_uv=False))
timed("eigh", lambda: np.linalg.eigh(A))
timed("solve", lambda: np.linalg.solve(A, b))
