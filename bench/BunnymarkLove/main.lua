-- Bunnymark for the peer engine, the same as bench/Bunnymark.cpp: N sprites of one SIZE x SIZE
-- picture (32 by default, or 4) bouncing in 1024x614, frame time measured over FRAMES frames
-- (600 by default).
--
--   love bench/BunnymarkLove N [SIZE [FRAMES]]      mean frame time for N sprites
--   love bench/BunnymarkLove find [SIZE [FRAMES]]   raises N until the mean frame time passes
--                                                   16.7 ms (median of three per step)

local WIDTH, HEIGHT = 1024, 614
local SIZE, FRAMES = 32, 600
local bunnies, image = {}, nil

-- The same picture as the C++ side: a white rounded body with two ears and eyes, drawn on a
-- 32x32 grid and sampled at the pixel centres of a SIZE x SIZE picture.
local function bunnyImage()
    local data = love.image.newImageData(SIZE, SIZE)
    data:mapPixel(function(px, py)
        local x, y = (px + 0.5) * 32 / SIZE - 0.5, (py + 0.5) * 32 / SIZE - 0.5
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
        bunnies[#bunnies + 1] = {x = SIZE / 2, y = SIZE / 2, vx = love.math.random() * 8 - 4,
                                 vy = (love.math.random() * 8 - 4) * 0.5}
    end
end

-- Fixed 1/60 s steps of the classic motion (y down here): gravity and bouncy floors.
local function step()
    local half = SIZE / 2
    for i = 1, #bunnies do
        local b = bunnies[i]
        b.x = b.x + b.vx
        b.y = b.y + b.vy
        b.vy = b.vy + 0.5
        if b.x > WIDTH - half or b.x < half then
            b.vx = -b.vx
            b.x = math.min(math.max(b.x, half), WIDTH - half)
        end
        if b.y > HEIGHT - half then
            b.vy = -b.vy * 0.85
            b.y = HEIGHT - half
            if love.math.random() > 0.5 then b.vy = b.vy - love.math.random() * 6 end
        elseif b.y < half then
            b.vy = 0
            b.y = half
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
        love.graphics.draw(image, b.x, b.y, 0, 1, 1, SIZE / 2, SIZE / 2)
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

-- The median of three measurements, so that a burst of load from elsewhere on the machine
-- neither ends the search early nor carries it too far (as on the C++ side).
local function keeps60fps(n)
    local ms = {meanFrameMs(n), meanFrameMs(n), meanFrameMs(n)}
    table.sort(ms)
    return ms[2] <= 1000 / 60
end

local function find60fps()
    local low, high = 0, 1000
    while keeps60fps(high) do low, high = high, high * 2 end
    while high - low > math.max(math.floor(high / 50), 100) do
        local middle = math.floor((low + high) / 2)
        if keeps60fps(middle) then low = middle else high = middle end
    end
    print(string.format("bunnymark (peer): %dx%d, %d sprites at 60 fps (median of 3 over %d " ..
                        "frames each)", SIZE, SIZE, low, FRAMES))
end

-- Our own loop: the default one sleeps a millisecond every frame.
function love.run()
    local what = arg[2]
    SIZE = tonumber(arg[3]) or SIZE
    FRAMES = tonumber(arg[4]) or FRAMES
    image = bunnyImage()
    if what == "find" then
        find60fps()
    else
        local n = tonumber(what) or 10000
        print(string.format("bunnymark (peer): N = %d, %dx%d, mean frame %.2f ms over %d frames",
                            n, SIZE, SIZE, meanFrameMs(n), FRAMES))
    end
    return function() return 0 end
end
