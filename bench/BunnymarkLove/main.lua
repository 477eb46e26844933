-- Bunnymark for the peer engine, the same as bench/Bunnymark.cpp: N sprites of one 32x32
-- picture bouncing in 1024x614, frame time measured over 600 frames.
--
--   love bench/BunnymarkLove N        mean frame time for N sprites
--   love bench/BunnymarkLove find     raises N until the mean frame time passes 16.7 ms

local WIDTH, HEIGHT, FRAMES = 1024, 614, 600
local bunnies, image = {}, nil

-- The same picture as the C++ side: a white rounded body with two ears and eyes.
local function bunnyImage()
    local data = love.image.newImageData(32, 32)
    data:mapPixel(function(x, y)
        local body = math.sqrt((x - 15.5) ^ 2 + (y - 21.5) ^ 2) < 10
        local ear = (math.abs(x - 10.5) < 3 or math.abs(x - 20.5) < 3) and y < 14 and y > 1
        local eye = math.sqrt((x - 12.5) ^ 2 + (y - 19.5) ^ 2) < 1.6 or
                    math.sqrt((x - 18.5) ^ 2 + (y - 19.5) ^ 2) < 1.6
        if not body and not ear then return 0, 0, 0, 0 end
        if eye then return 30 / 255, 30 / 255, 30 / 255, 1 end
        return 250 / 255, 240 / 255, 245 / 255, 1
    end)
    return love.graphics.newImage(data)
end

local function setCount(n)
    while #bunnies > n do bunnies[#bunnies] = nil end
    while #bunnies < n do
        bunnies[#bunnies + 1] = {x = 16, y = 16, vx = love.math.random() * 8 - 4,
                                 vy = (love.math.random() * 8 - 4) * 0.5}
    end
end

-- Fixed 1/60 s steps of the classic motion (y down here): gravity and bouncy floors.
local function step()
    for i = 1, #bunnies do
        local b = bunnies[i]
        b.x = b.x + b.vx
        b.y = b.y + b.vy
        b.vy = b.vy + 0.5
        if b.x > WIDTH - 16 or b.x < 16 then
            b.vx = -b.vx
            b.x = math.min(math.max(b.x, 16), WIDTH - 16)
        end
        if b.y > HEIGHT - 16 then
            b.vy = -b.vy * 0.85
            b.y = HEIGHT - 16
            if love.math.random() > 0.5 then b.vy = b.vy - love.math.random() * 6 end
        elseif b.y < 16 then
            b.vy = 0
            b.y = 16
        end
    end
end

local function frame()
    love.event.pump()
    for _ in love.event.poll() do end
    step()
    love.graphics.clear(0, 0, 0, 1)
    for i = 1, #bunnies do
        local b = bunnies[i]
        love.graphics.draw(image, b.x, b.y, 0, 1, 1, 16, 16)
    end
    love.graphics.present()
end

local function meanFrameMs(n)
    setCount(n)
    for _ = 1, 10 do frame() end
    local start = love.timer.getTime()
    for _ = 1, FRAMES do frame() end
    return (love.timer.getTime() - start) * 1000 / FRAMES
end

-- A slow measurement is taken again once, so that a burst of load from elsewhere on the
-- machine does not end the search early (as on the C++ side).
local function keeps60fps(n)
    return meanFrameMs(n) <= 1000 / 60 or meanFrameMs(n) <= 1000 / 60
end

local function find60fps()
    local low, high = 0, 1000
    while keeps60fps(high) do low, high = high, high * 2 end
    while high - low > math.max(math.floor(high / 50), 100) do
        local middle = math.floor((low + high) / 2)
        if keeps60fps(middle) then low = middle else high = middle end
    end
    print(string.format("bunnymark (love): %d sprites at 60 fps (mean frame %.2f ms over %d frames)",
                        low, low > 0 and meanFrameMs(low) or 0, FRAMES))
end

-- Our own loop: the default one sleeps a millisecond every frame.
function love.run()
    image = bunnyImage()
    local arg1 = arg[2]
    if arg1 == "find" then
        find60fps()
    else
        local n = tonumber(arg1) or 10000
        print(string.format("bunnymark (love): N = %d, mean frame %.2f ms over %d frames", n,
                            meanFrameMs(n), FRAMES))
    end
    return function() return 0 end
end
