-- wrk: newsletter posts, each with an address of its own (thread id and a
-- counter), the way the game posts them. done() prints how many were sent
-- and how many answered 201, for the script to compare with the store.
local threads = {}
local key = os.getenv("ZB_BENCH_KEY") or "k3y-0f-ten"

function setup(thread)
  thread:set("id", #threads + 1)
  table.insert(threads, thread)
end

function init(args)
  sent = 0
  created = 0
  other = 0
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
end

function request()
  sent = sent + 1
  local body = "email=bench" .. id .. "_" .. sent .. "%40example.org&username=temp&origin=org.example.zimblebombs" ..
               "&subscription_date=04%2F01%2F2027+13%3A00%3A00&apikey=" .. key
  return wrk.format(nil, "/post_newsletter_QVX.php", nil, body)
end

function response(status, headers, body)
  if status == 201 then created = created + 1 else other = other + 1 end
end

function done(summary, latency, requests)
  local s, c, o = 0, 0, 0
  for _, t in ipairs(threads) do
    s = s + t:get("sent")
    c = c + t:get("created")
    o = o + t:get("other")
  end
  io.write(string.format("posts: sent=%d created=%d other=%d\n", s, c, o))
end
