-- What a device reads to catch up, as one list in revision order: the user's rows and tombstones,
-- and last the user's counter. One request reads it in one snapshot, so no write can commit
-- between a page of rows and a page of tombstones and fall between the two. The counter's
-- revision is the next number it will give (one above every row and tombstone), so it passes any
-- cursor the server has reached and ends the last page; a page that ends without it, with room to
-- spare, comes from a server that is behind the cursor (reset or restored). The view runs with the
-- reader's rights: the tables' row-level security shows each user only their own.

create or replace view public.note_changes with (security_invoker = true) as
  select n.id, n.user_id, n.revision, 'row'::text as kind, n.title, n.data, n.synced_attachments, n.updated_at
  from public.notes n
  union all
  select t.id, t.user_id, t.revision, 'tombstone'::text, null::text, null::jsonb, null::jsonb, t.deleted_at
  from public.note_tombstones t
  union all
  select null::text, c.user_id, c.last_revision + 1, 'counter'::text, null::text, null::jsonb, null::jsonb, null::timestamptz
  from public.note_revision_counters c;

revoke all on public.note_changes from public, anon;
grant select on public.note_changes to authenticated;

-- What devices listen to: the user's counter, which moves at every write of the user's rows. Its
-- event is small, where an event of the notes table carries the whole row; a device pulls after
-- every event anyway.
do $$
begin
  if not exists (select 1 from pg_publication_tables
                 where pubname = 'supabase_realtime' and schemaname = 'public'
                   and tablename = 'note_revision_counters') then
    alter publication supabase_realtime add table public.note_revision_counters;
  end if;
end $$;
