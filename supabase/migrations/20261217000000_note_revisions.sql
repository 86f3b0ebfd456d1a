-- Server-kept order for sync. Every write of a user's note row gets the next number of that
-- user's counter; the counter row stays locked until the writing transaction commits, so a later
-- number is never visible before an earlier one and a client may read "everything above N" as a
-- cursor. A row deleted for good leaves a tombstone with a number of its own, so a device that was
-- away learns of the deletion. Clients that know only the six columns keep working: the triggers
-- number their upserts and record their deletes.

create table if not exists public.note_revision_counters (
  user_id       uuid primary key,
  last_revision bigint not null default 0
);
alter table public.note_revision_counters enable row level security;
create policy note_revision_counters_select_own on public.note_revision_counters
  for select to authenticated using ((select auth.uid()) = user_id);
grant select on public.note_revision_counters to authenticated;

create table if not exists public.note_tombstones (
  id         text not null,
  user_id    uuid not null,
  revision   bigint not null,
  deleted_at timestamptz not null default now(),
  primary key (user_id, id)
);
create index if not exists note_tombstones_user_revision_idx on public.note_tombstones (user_id, revision);
alter table public.note_tombstones enable row level security;
create policy note_tombstones_select_own on public.note_tombstones
  for select to authenticated using ((select auth.uid()) = user_id);
grant select on public.note_tombstones to authenticated;

alter table public.notes add column if not exists revision bigint not null default 0;
create index if not exists notes_user_revision_idx on public.notes (user_id, revision);

-- Counters and tombstones carry no foreign key to auth.users: removing a user deletes the user's
-- notes by cascade, and the tombstones of that cascade must not refer to the row being removed.
create or replace function public.next_note_revision(owner uuid) returns bigint
  language sql security definer set search_path = '' as $$
  insert into public.note_revision_counters as c (user_id, last_revision) values (owner, 1)
  on conflict (user_id) do update set last_revision = c.last_revision + 1
  returning c.last_revision;
$$;
revoke execute on function public.next_note_revision(uuid) from public, anon, authenticated;

create or replace function public.notes_number_write() returns trigger
  language plpgsql security definer set search_path = '' as $$
begin
  new.revision := public.next_note_revision(new.user_id);
  if tg_op = 'INSERT' then
    delete from public.note_tombstones t where t.user_id = new.user_id and t.id = new.id;
  end if;
  return new;
end $$;
revoke execute on function public.notes_number_write() from public, anon, authenticated;

create or replace function public.notes_leave_tombstone() returns trigger
  language plpgsql security definer set search_path = '' as $$
begin
  insert into public.note_tombstones as t (id, user_id, revision, deleted_at)
  values (old.id, old.user_id, public.next_note_revision(old.user_id), now())
  on conflict (user_id, id) do update set revision = excluded.revision, deleted_at = excluded.deleted_at;
  return old;
end $$;
revoke execute on function public.notes_leave_tombstone() from public, anon, authenticated;

drop trigger if exists notes_number_write on public.notes;
create trigger notes_number_write before insert or update on public.notes
  for each row execute function public.notes_number_write();

drop trigger if exists notes_leave_tombstone on public.notes;
create trigger notes_leave_tombstone after delete on public.notes
  for each row execute function public.notes_leave_tombstone();

-- Rows written before this migration are numbered by the trigger.
update public.notes set revision = 0 where revision = 0;
