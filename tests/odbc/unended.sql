insert into t3 values (7, 'runs');
insert into t3 values (8, 'never runs')
