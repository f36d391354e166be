-- wrk: the same signed leaderboard submission posted over and over (the
-- body file named by ZB_BENCH_SUBMISSION). No verifier runs, so each is
-- stored and answered 202 ("pending") at once: the server's intake alone.
-- done() prints how many were sent and answered 202, for the script to
-- compare with the store.
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  sent = 0
  queued = 0
  other = 0
  local file = assert(io.open(os.getenv("ZB_BENCH_SUBMISSION"), "rb"))
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/json"
  wrk.body = file:read("*a")
  file:close()
end

function request()
  sent = sent + 1
  return wrk.format(nil, "/leaderboard/submit")
end

function response(status, headers, body)
  if status == 202 then queued = queued + 1 else other = other + 1 end
end

function done(summary, latency, requests)
  local s, q, o = 0, 0, 0
  for _, t in ipairs(threads) do
    s = s + t:get("sent")
    q = q + t:get("queued")
    o = o + t:get("other")
  end
  io.write(string.format("submissions: sent=%d queued=%d other=%d\n", s, q, o))
end
