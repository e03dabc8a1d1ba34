insert into t3 values (4, 'semi;colon');
select a, b from t3 where a >= 3;
