-- The notes table: one row per note, owned by the signed-in user who wrote it.
create table if not exists public.notes (
  id                 text primary key,
  user_id            uuid not null references auth.users (id) on delete cascade,
  title              text,
  data               jsonb,
  synced_attachments jsonb,
  updated_at         timestamptz not null default now()
);
create index if not exists notes_user_id_idx on public.notes (user_id);

-- Each signed-in user reads and writes only their own rows; an anonymous caller sees none.
alter table public.notes enable row level security;

create policy notes_select_own on public.notes
  for select to authenticated using ((select auth.uid()) = user_id);
create policy notes_insert_own on public.notes
  for insert to authenticated with check ((select auth.uid()) = user_id);
create policy notes_update_own on public.notes
  for update to authenticated
  using ((select auth.uid()) = user_id)
  with check ((select auth.uid()) = user_id);
create policy notes_delete_own on public.notes
  for delete to authenticated using ((select auth.uid()) = user_id);

grant select, insert, update, delete on public.notes to authenticated;

-- Realtime: the full old row in the change stream lets delete events reach a user_id filter.
alter table public.notes replica identity full;
do $$
begin
  if not exists (select 1 from pg_publication_tables
                 where pubname = 'supabase_realtime' and schemaname = 'public' and tablename = 'notes') then
    alter publication supabase_realtime add table public.notes;
  end if;
end $$;
