select a from t3 where a = 1;
select x from nosuch;
select 2;
