Creator "networkx"
graph [
  directed 1
  multigraph 1
  node [ id 0 label "x" Latitude 10 Longitude 20 ]
  node [ id 1 label "y" Latitude 10 Longitude 20 ]
  node [ id 2 label "z" ]
  edge [ source 0 target 1 key 0 weight 3 ]
  edge [ source 1 target 0 key 1 weight 1e0 ]
  edge [ source 2 target 2 weight "9" ]
]
