# comment
graph [ node [ id 0 graphics [ x 1.5 y -2 nested [ deeper [ ] ] ] ] node [ id 1 Latitude -90 Longitude 180 ] edge [ source 0 target 1 weight +INF ] ]
