-- The timing both frame programs share: DRAW called 3 times to settle, then nine turns of 30 calls;
-- prints the median seconds a call.
return function(draw)
    for _ = 1, 3 do draw() end
    local turns = {}
    for _ = 1, 9 do
        local start = love.timer.getTime()
        for _ = 1, 30 do draw() end
        turns[#turns + 1] = (love.timer.getTime() - start) / 30
    end
    table.sort(turns)
    print(string.format("%.9f", turns[5]))
end
