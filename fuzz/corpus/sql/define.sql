DEFINE n = 5
DEFINE city="New York" t=orders
select &&n, '&&city' from &&t where x = &&missing;
insert into t values (&&n);
