-- Change capture for the realtime websocket: every row change of a table in the
-- supabase_realtime publication is logged here and announced on the channel
-- 'realtime_changes' with the log id. Runs after the migrations, on every start.

create schema if not exists realtime;
create table if not exists realtime.changes (
  id               bigserial primary key,
  schema_name      text not null,
  table_name       text not null,
  type             text not null,
  record           jsonb,
  old_record       jsonb,
  commit_timestamp timestamptz not null default now()
);
revoke all on schema realtime from public;

create or replace function realtime.capture_change() returns trigger
  language plpgsql security definer set search_path = '' set timezone = 'UTC' as $$
declare
  change_id bigint;
begin
  insert into realtime.changes (schema_name, table_name, type, record, old_record)
  values (tg_table_schema, tg_table_name, tg_op,
          case when tg_op <> 'DELETE' then to_jsonb(new) end,
          case when tg_op <> 'INSERT' then to_jsonb(old) end)
  returning id into change_id;
  perform pg_notify('realtime_changes', change_id::text);
  return null;
end $$;

do $$
declare
  t record;
begin
  for t in select schemaname, tablename from pg_publication_tables where pubname = 'supabase_realtime' loop
    execute format('create or replace trigger realtime_capture
                      after insert or update or delete on %I.%I
                      for each row execute function realtime.capture_change()',
                   t.schemaname, t.tablename);
  end loop;
end $$;
