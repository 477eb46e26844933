-- The peer engine's side of the bunnymark: the same window, no vsync, no sound.
function love.conf(t)
    t.identity = "bunnymark"
    t.window.title = "bunnymark"
    t.window.width = 1024
    t.window.height = 614
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end
