-- LÖVE holding the same pictures as a playthrough: every picture named in the file given (one path a
-- line) is loaded and drawn in a few frames, then it quits; its peak memory is measured from outside.
function love.run()
    local images = {}
    for path in io.lines(arg[2]) do
        local file = io.open(path, "rb")
        local bytes = file:read("*a")
        file:close()
        local data = love.filesystem.newFileData(bytes, path)
        images[#images + 1] = love.graphics.newImage(love.image.newImageData(data))
    end
    for _ = 1, 10 do
        love.event.pump()
        for _ in love.event.poll() do end
        love.graphics.clear(0, 0, 0, 1)
        for _, image in ipairs(images) do love.graphics.draw(image, 0, 0) end
        love.graphics.present()
    end
    print(#images)
    return function() return 0 end
end
