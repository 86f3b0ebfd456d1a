-- Private bucket for note images; every object lives in the folder named after its owner:
-- '<user id>/<file name>'.
insert into storage.buckets (id, name, public)
values ('attachments', 'attachments', false)
on conflict (id) do nothing;

create policy attachments_select_own on storage.objects
  for select to authenticated
  using (bucket_id = 'attachments'
         and (storage.foldername(name))[1] = (select auth.uid())::text);
create policy attachments_insert_own on storage.objects
  for insert to authenticated
  with check (bucket_id = 'attachments'
              and (storage.foldername(name))[1] = (select auth.uid())::text);
create policy attachments_update_own on storage.objects
  for update to authenticated
  using (bucket_id = 'attachments'
         and (storage.foldername(name))[1] = (select auth.uid())::text)
  with check (bucket_id = 'attachments'
              and (storage.foldername(name))[1] = (select auth.uid())::text);
create policy attachments_delete_own on storage.objects
  for delete to authenticated
  using (bucket_id = 'attachments'
         and (storage.foldername(name))[1] = (select auth.uid())::text);
