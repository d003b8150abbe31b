-- A frame of the game drawn by LÖVE: the operations scene_bench wrote (bench/frame_file.h), each
-- picture loaded once, a copy as a quad of it turned about its centre, geometry as a mesh. Prints the
-- median seconds a frame (draw and present) of nine turns of 30 frames, then quits.
local function loadImage(images, path)
    if path == "-" then return nil end
    if not images[path] then
        local file = assert(io.open(path, "rb"))
        local bytes = file:read("*a")
        file:close()
        images[path] = love.graphics.newImage(love.image.newImageData(love.filesystem.newFileData(bytes, path)))
    end
    return images[path]
end

local function readFrame(path)
    local images, ops = {}, {}
    for line in io.lines(path) do
        local words = {}
        for w in line:gmatch("%S+") do words[#words + 1] = w end
        local image = loadImage(images, words[2])
        local n = {}
        for i = 3, #words do n[#n + 1] = tonumber(words[i]) end
        if words[1] == "copy" then
            local sx, sy, sw, sh, tx, ty, tw, th, degrees, flip = unpack(n, 1, 10)
            local iw, ih = image:getDimensions()
            ops[#ops + 1] = {image = image, quad = love.graphics.newQuad(sx, sy, sw, sh, iw, ih),
                             x = tx + tw / 2, y = ty + th / 2, r = math.rad(degrees),
                             sx = (flip % 2 == 1 and -1 or 1) * tw / sw, sy = th / sh, ox = sw / 2, oy = sh / 2,
                             color = {n[11] / 255, n[12] / 255, n[13] / 255, n[14] / 255}}
        else
            local vertices = {}
            for i = 2, #n, 8 do
                vertices[#vertices + 1] = {n[i], n[i + 1], n[i + 2], n[i + 3], n[i + 4] / 255, n[i + 5] / 255,
                                           n[i + 6] / 255, n[i + 7] / 255}
            end
            local mesh = love.graphics.newMesh(vertices, "triangles", "static")
            if image then mesh:setTexture(image) end
            ops[#ops + 1] = {mesh = mesh}
        end
    end
    return ops
end

function love.run()
    local ops = readFrame(arg[2])
    local function draw()
        love.event.pump()
        for _ in love.event.poll() do end
        love.graphics.clear(0, 0, 0, 1)
        for _, op in ipairs(ops) do
            if op.mesh then
                love.graphics.setColor(1, 1, 1, 1)
                love.graphics.draw(op.mesh)
            else
                love.graphics.setColor(op.color)
                love.graphics.draw(op.image, op.quad, op.x, op.y, op.r, op.sx, op.sy, op.ox, op.oy)
            end
        end
        love.graphics.present()
    end
    dofile(love.filesystem.getSource() .. "/../turns.lua")(draw)
    return function() return 0 end
end
