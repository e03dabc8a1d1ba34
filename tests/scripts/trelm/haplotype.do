* Haplotype pairs compatible with one genotype row: id, weight, two codes
trelm
_geno2haplo_u(3, (2,1,2), 1, 0, 7, 1)
_geno2haplo_u(3, (2,0,2), 1, 1, 7, 1)
_geno2haplo_u(3, (0,2,0), 1, 0, 4, .5)
_geno2haplo_u(3, (1,1,1), 1, 0, (9,8), 2)
r = _geno2haplo_u(3, (2,1,2), 0, 0, 7, 1)
rows(r), cols(r)
_geno2haplo_u(3.9, (2,2,1), 1, 0, 7, 1)
end

* EM frequencies: four individuals over two loci
trelm
P = (1,1 \ 1,4 \ 2,3 \ 2,2 \ 3,4)
R = (1,1 \ 2,3 \ 4,4 \ 5,5)
f = J(4, 1, .25)
F = 0
ctl = (0, 100, 1e-8, 0)
ll = _em_haplotype_u(J(5,1,0), P, f, F, 2, R, ctl)
ll
f'
ctl
F
end

* The log at trace 2; identity parameter estimated
trelm
f = J(4, 1, .25)
F = .1
ctl = (1, 4, 1e-12, 2)
_em_haplotype_u(J(5,1,0), P, f, F, 2, R, ctl)
f'
F
ctl
end

* Trace 1: a dot a pass, the count after every fifty
trelm
f = J(4, 1, .25)
ctl = (0, 120, 0, 1)
ll = _em_haplotype_u(J(5,1,0), P, f, F, 2, R, ctl)
ctl[2]
end

* One iteration allowed: no pass, the likelihood at the start
trelm
f = J(4, 1, .25)
ctl = (0, 1, 1e-8, 0)
_em_haplotype_u(J(5,1,0), P, f, F, 2, R, ctl)
2*ln(.0625) + ln(.25) + ln(.125)
ctl[2], ctl[3] == maxdouble()
f'
end

* An individual whose pairs all have frequency 0: it adds nothing to the
* update and the likelihood is missing
trelm
f = (.5, .5, 0, 0)'
ctl = (0, 10, 1e-8, 0)
_em_haplotype_u(J(2,1,0), (1,2 \ 3,4), f, F, 2, (1,1 \ 2,2), ctl)
f'
end

* Errors of the haplotype built-ins
trelm
_geno2haplo_u(3, (2\1\2), 1, 0, 7, 1)
_geno2haplo_u((3,3), (2,1,2), 1, 0, 7, 1)
_geno2haplo_u(3, (2,1,2), 1, 0, 7, "1")
_geno2haplo_u(32, J(1,32,1), 1, 0, 7, 1)
_geno2haplo_u(0, (2,1,2), 1, 0, 7, 1)
_geno2haplo_u(3, (2,1), 1, 0, 7, 1)
_geno2haplo_u(3, (2,1,2), 1, 0, J(1,0,.), 1)
ctl = (0, 10, 1e-8, 0)
_em_haplotype_u(J(5,1,0), P, J(4,1,.25), F, 2, R, (0,10,1e-8))
_em_haplotype_u(J(4,1,0), P, J(4,1,.25), F, 2, R, ctl)
_em_haplotype_u(J(5,1,0), P, J(8,1,.25), F, 2, R, ctl)
_em_haplotype_u(J(5,1,0), P[,1], J(4,1,.25), F, 2, R, ctl)
_em_haplotype_u(J(5,1,0), P, J(4,1,.25), F, 2, R[,1], ctl)
_em_haplotype_u(J(5,1,0), P, J(4,1,.25), F, 0, R, ctl)
_em_haplotype_u(J(5,1,0), P, J(4,1,.25), F, 2, (1,6), ctl)
_em_haplotype_u(J(5,1,0), P, J(4,1,.25), F, 1, R, ctl)
_em_haplotype_u(J(5,1,0), P, J(4,1,.25), (0,0), 2, R, ctl)
_em_haplotype_u(J(5,1,0), P, J(4,1,.25), F, 2, R, J(2,2,0))
_em_haplotype_u(J(5,1,0), P, J(4,1,"a"), F, 2, R, ctl)
end
