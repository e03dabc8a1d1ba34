// The evaluator's matrix opcodes: operators, matrix functions, subscripts
// and the scalar functions of matrices, registered as handlers, and the
// matrix services the evaluator calls around an evaluation (result
// placement, numbers stored as matrices, dropping temporaries).
#pragma once

void mat_opcodes_install();
