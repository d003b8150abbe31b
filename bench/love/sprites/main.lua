-- The sprite scene of bench/scenes.cpp in LÖVE: the same background, the same 300 soft disks at the
-- same places, every other one at opacity 160, moving 20 points to and fro. Prints the median seconds
-- a frame (update, draw, present) of nine turns of 30 frames, then quits.
local kSide = 96

-- std::mt19937 with seed 7 and uniform_real_distribution would need porting; the centres are passed
-- in a file written by scene_bench instead (x y per line, design space, y up).
local function readCentres(path)
    local centres = {}
    for line in io.lines(path) do
        local x, y = line:match("([%d.]+) ([%d.]+)")
        centres[#centres + 1] = {tonumber(x), tonumber(y)}
    end
    return centres
end

local function disk()
    local data = love.image.newImageData(kSide, kSide)
    data:mapPixel(function(x, y)
        local dx, dy = x - kSide / 2, y - kSide / 2
        local inside = dx * dx + dy * dy < kSide * kSide / 4
        return 247 / 255, 230 / 255, 200 / 255, inside and 1 or 0
    end)
    return love.graphics.newImage(data)
end

local function background()
    local data = love.image.newImageData(960, 640)
    data:mapPixel(function(x, y) return (200 + x % 40) / 255, (180 + y % 60) / 255, 210 / 255, 1 end)
    return love.graphics.newImage(data)
end

function love.run()
    local centres = readCentres(arg[2])
    local sprite, back = disk(), background()
    local frame = 0
    local function draw()
        local t = (frame / 30) % 2
        local dx = t < 1 and 20 * t or 20 * (2 - t)
        frame = frame + 1
        love.event.pump()
        for _ in love.event.poll() do end
        love.graphics.clear(0, 0, 0, 1)
        love.graphics.setColor(1, 1, 1, 1)
        love.graphics.draw(back, 0, 0)
        for i, c in ipairs(centres) do
            love.graphics.setColor(1, 1, 1, (i - 1) % 2 == 1 and 1 or 160 / 255)
            love.graphics.draw(sprite, c[1] + dx - kSide / 2, 640 - c[2] - kSide / 2)
        end
        love.graphics.present()
    end
    dofile(love.filesystem.getSource() .. "/../turns.lua")(draw)
    return function() return 0 end
end
